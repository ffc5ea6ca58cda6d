/*
 * Tests a button and a tab control on a real form, covering how they report to their handlers and
 * how they follow their parent window. The handlers only count, so a test can tell a user's action
 * from a change made by code.
 */
#include <gtest/gtest.h>

#include "control_test_form.h"
#include "win32/application.h"
#include "win32/button.h"
#include "win32/tab_control.h"

namespace {

using controltest::TestForm;

TEST(Controls, ButtonClickRunsOnClickThroughItsParent) {
    ui::Application app(u"テスト");
    TestForm form;
    ui::Button button;
    button.Create(form.Handle(), u"適用");
    button.SetBounds(10, 10, 100, 26);
    form.Show();
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    ::SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.Text(), u"適用");
}

TEST(Controls, TabControlShowsOnlyTheSelectedPage) {
    ui::Application app(u"テスト");
    TestForm form;
    ui::TabControl tabs;
    tabs.Create(form.Handle());
    tabs.SetBounds(0, 0, 300, 200);
    tabs.AddPage(u"影");
    tabs.AddPage(u"バージョン");
    // The counter is attached after the pages are added, so it covers only the later SetTabIndex
    // call.
    int changes = 0;
    tabs.OnChange = [&] { ++changes; };
    form.Show();
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_TRUE(tabs.Page(0).Visible());
    EXPECT_FALSE(tabs.Page(1).Visible());
    tabs.SetTabIndex(1);
    EXPECT_FALSE(tabs.Page(0).Visible());
    EXPECT_TRUE(tabs.Page(1).Visible());
    EXPECT_EQ(changes, 0);  // selection from code is not a user change
    RECT page{};
    ::GetClientRect(tabs.Page(1).Handle(), &page);
    // The control is 300 by 200; these looser bounds leave room for tabs and borders, but catch a
    // page left unsized.
    EXPECT_GT(page.right, 200);
    EXPECT_GT(page.bottom, 100);
}

TEST(Controls, ControlObjectForgetsItsWindowWhenTheParentIsDestroyed) {
    ui::Application app(u"テスト");
    // Held by pointer so that the form can go first, taking its child windows with it, while the
    // button object lives on.
    auto form = std::make_unique<TestForm>();
    ui::Button button;
    button.Create(form->Handle(), u"x");
    ASSERT_TRUE(button.Exists());
    form.reset();
    EXPECT_FALSE(button.Exists());
}

}  // namespace
