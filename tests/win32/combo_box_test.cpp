/*
 * Tests a combo box holding three items on a shown page, with a handler that counts its OnChange
 * runs. Selection from code has to leave the count alone, while keys and clicks raise it by one
 * for each new selection. The drop-down list is a window of its own, so the tests that open it ask
 * the system for its handle and work on that directly.
 */
#include "win32/combo_box.h"

#include <gtest/gtest.h>

#include "control_test_form.h"

namespace {

// The list of shadow styles.
class ComboBox : public controltest::ControlOnPage<ui::ComboBox> {
protected:
    ComboBox() {
        control.SetBounds(10, 10, 130, 24);
        control.SetItems({u"単色", u"線形", u"シグモイド"});
        control.OnChange = [this] { ++changes; };
    }

    int changes = 0;
};

TEST_F(ComboBox, HoldsItsItemsAsGiven) {
    ASSERT_EQ(control.ItemCount(), 3);
    EXPECT_EQ(control.Item(0), u"単色");
    EXPECT_EQ(control.Item(2), u"シグモイド");  // not sorted
    // One past the last item reads as empty text instead of failing.
    EXPECT_EQ(control.Item(3), u"");
    EXPECT_EQ(control.ItemIndex(), -1);
}

TEST_F(ComboBox, IndexFromCodeRunsNoHandlerAndOutOfRangeSelectsNothing) {
    // The rows run in order on one control, so each starts from the selection the row before left.
    // Setting 3 while item 0 is selected must read -1: an index past the end clears the selection
    // and does not keep the old one.
    const struct {
        int set;
        int reads;
    } cases[] = {{2, 2}, {0, 0}, {3, -1}, {1, 1}, {-1, -1}, {99, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        control.SetItemIndex(c.set);
        EXPECT_EQ(control.ItemIndex(), c.reads);
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(ComboBox, ArrowKeysSelectAndRunOnChange) {
    control.SetItemIndex(0);
    controltest::PressKey(control.Handle(), VK_DOWN);
    EXPECT_EQ(control.ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    controltest::PressKey(control.Handle(), VK_END);
    EXPECT_EQ(control.ItemIndex(), 2);
    EXPECT_EQ(changes, 2);
    controltest::PressKey(control.Handle(), VK_UP);
    EXPECT_EQ(control.ItemIndex(), 1);
    EXPECT_EQ(changes, 3);
}

TEST_F(ComboBox, ClickOnAnItemOfTheOpenListSelectsItAndRunsOnChange) {
    control.SetItemIndex(0);
    RECT box{};
    ::GetClientRect(control.Handle(), &box);
    controltest::Click(control.Handle(), box.right / 2, box.bottom / 2);  // opens the list
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the structure's size is filled in first.
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(control.Handle(), &info));
    ASSERT_TRUE(::IsWindowVisible(info.hwndList));
    RECT item{};
    ::SendMessageW(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    // The item's rectangle is in the list's client coordinates, as mouse messages expect, so its
    // centre needs no conversion.
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    ::SendMessageW(info.hwndList, WM_MOUSEMOVE, 0, at);
    ::SendMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(info.hwndList, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(control.ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(::IsWindowVisible(info.hwndList));
}

TEST_F(ComboBox, OpenListShowsEveryItemThoughTheBoxIsGivenOneLine) {
    control.SetItemIndex(0);
    RECT closed{};
    ::GetWindowRect(control.Handle(), &closed);
    EXPECT_LT(closed.bottom - closed.top, 40);  // the box itself stays one line high
    ::SendMessageW(control.Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(control.Handle(), &info));
    RECT open{};
    ::GetClientRect(info.hwndList, &open);
    const int item = static_cast<int>(::SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
    // With rows 16 pixels high, for example, the list's client area must be at least 48 high.
    EXPECT_GE(open.bottom, 3 * item);
    ::SendMessageW(control.Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(changes, 0);
}

}  // namespace
