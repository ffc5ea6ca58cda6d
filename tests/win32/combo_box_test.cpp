#include "win32/combo_box.h"

#include <gtest/gtest.h>

#include "control_test_form.h"

namespace {

using controltest::Page;

struct StyleList {
    Page page;
    ui::ComboBox combo;
    int changes = 0;

    StyleList() {
        combo.Create(page.Parent());
        combo.SetBounds(10, 10, 130, 24);
        combo.SetItems({u"単色", u"線形", u"シグモイド"});
        combo.OnChange = [this] { ++changes; };
    }
};

TEST(ComboBox, HoldsItsItemsAsGiven) {
    StyleList list;
    ASSERT_EQ(list.combo.ItemCount(), 3);
    EXPECT_EQ(list.combo.Item(0), u"単色");
    EXPECT_EQ(list.combo.Item(2), u"シグモイド");  // not sorted
    EXPECT_EQ(list.combo.Item(3), u"");
    EXPECT_EQ(list.combo.ItemIndex(), -1);
}

TEST(ComboBox, IndexFromCodeRunsNoHandlerAndOutOfRangeSelectsNothing) {
    StyleList list;
    const struct {
        int set;
        int reads;
    } cases[] = {{2, 2}, {0, 0}, {3, -1}, {1, 1}, {-1, -1}, {99, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        list.combo.SetItemIndex(c.set);
        EXPECT_EQ(list.combo.ItemIndex(), c.reads);
    }
    EXPECT_EQ(list.changes, 0);
}

TEST(ComboBox, ArrowKeysSelectAndRunOnChange) {
    StyleList list;
    list.combo.SetItemIndex(0);
    controltest::PressKey(list.combo.Handle(), VK_DOWN);
    EXPECT_EQ(list.combo.ItemIndex(), 1);
    EXPECT_EQ(list.changes, 1);
    controltest::PressKey(list.combo.Handle(), VK_END);
    EXPECT_EQ(list.combo.ItemIndex(), 2);
    EXPECT_EQ(list.changes, 2);
    controltest::PressKey(list.combo.Handle(), VK_UP);
    EXPECT_EQ(list.combo.ItemIndex(), 1);
    EXPECT_EQ(list.changes, 3);
}

TEST(ComboBox, ClickOnAnItemOfTheOpenListSelectsItAndRunsOnChange) {
    StyleList list;
    list.combo.SetItemIndex(0);
    RECT box{};
    ::GetClientRect(list.combo.Handle(), &box);
    controltest::Click(list.combo.Handle(), box.right / 2, box.bottom / 2);  // opens the list
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(list.combo.Handle(), &info));
    ASSERT_TRUE(::IsWindowVisible(info.hwndList));
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    ::SendMessageW(info.hwndList, WM_MOUSEMOVE, 0, at);
    ::SendMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(info.hwndList, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(list.combo.ItemIndex(), 2);
    EXPECT_EQ(list.changes, 1);
    EXPECT_FALSE(::IsWindowVisible(info.hwndList));
}

TEST(ComboBox, OpenListShowsEveryItemThoughTheBoxIsGivenOneLine) {
    StyleList list;
    list.combo.SetItemIndex(0);
    RECT closed{};
    ::GetWindowRect(list.combo.Handle(), &closed);
    EXPECT_LT(closed.bottom - closed.top, 40);  // the box itself stays one line high
    ::SendMessageW(list.combo.Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(list.combo.Handle(), &info));
    RECT open{};
    ::GetClientRect(info.hwndList, &open);
    const int item = static_cast<int>(::SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_GE(open.bottom, 3 * item);
    ::SendMessageW(list.combo.Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(list.changes, 0);
}

}  // namespace
