#include "win32/check_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "control_test_form.h"

namespace {

using controltest::Page;

struct LockBox {
    Page page;
    ui::CheckBox box;
    std::vector<bool> clicks;  // the state each OnClick saw

    LockBox() {
        box.Create(page.Parent(), u"ロック");
        box.SetBounds(10, 10, 100, 24);
        box.OnClick = [this] { clicks.push_back(box.Checked()); };
    }
};

TEST(CheckBox, UserClicksAndSpaceToggleItAndRunOnClick) {
    LockBox lock;
    EXPECT_EQ(lock.box.Text(), u"ロック");
    controltest::Click(lock.box.Handle(), 5, 5);
    controltest::PressKey(lock.box.Handle(), VK_SPACE);
    controltest::Click(lock.box.Handle(), 5, 5);
    EXPECT_TRUE(lock.box.Checked());
    EXPECT_EQ(lock.clicks, (std::vector<bool>{true, false, true}));
}

TEST(CheckBox, StateFromCodeRunsOnClickOnlyWhenItChanges) {
    LockBox lock;
    lock.box.SetChecked(true);
    lock.box.SetChecked(true);
    lock.box.SetChecked(false);
    lock.box.SetChecked(false);
    EXPECT_FALSE(lock.box.Checked());
    EXPECT_EQ(lock.clicks, (std::vector<bool>{true, false}));
}

}  // namespace
