/*
 * Drives a check box on a shown page, first by mouse and keyboard messages, then from code. The
 * OnClick handler records Checked() at each run, so the list shows how often it ran and that the
 * new state was already in place.
 */
#include "win32/check_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "control_test_form.h"

namespace {

// The lock box of a rule page.
class CheckBox : public controltest::ControlOnPage<ui::CheckBox> {
protected:
    CheckBox() : ControlOnPage(u"ロック") {
        control.SetBounds(10, 10, 100, 24);
        control.OnClick = [this] { clicks.push_back(control.Checked()); };
    }

    std::vector<bool> clicks;  // the state each OnClick saw
};

TEST_F(CheckBox, UserClicksAndSpaceToggleItAndRunOnClick) {
    EXPECT_EQ(control.Text(), u"ロック");
    controltest::Click(control.Handle(), 5, 5);
    controltest::PressKey(control.Handle(), VK_SPACE);
    controltest::Click(control.Handle(), 5, 5);
    EXPECT_TRUE(control.Checked());
    EXPECT_EQ(clicks, (std::vector<bool>{true, false, true}));
}

TEST_F(CheckBox, StateFromCodeRunsOnClickOnlyWhenItChanges) {
    control.SetChecked(true);
    control.SetChecked(true);
    // The repeated true above added no entry; this is the second real change.
    control.SetChecked(false);
    control.SetChecked(false);
    EXPECT_FALSE(control.Checked());
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
}

}  // namespace
