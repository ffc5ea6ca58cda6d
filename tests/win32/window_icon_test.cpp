// A window's icons from an icon resource, and giving them back.
#include "win32/window_icon.h"

#include <gtest/gtest.h>

#include <optional>

#include "control_test_form.h"

namespace {

// The icon resource the test takes from the system's user32.dll: the
// executable under test has none of its own.
constexpr int kSystemIconId = 32512;  // OIC_SAMPLE, the default application icon

HICON WindowIcon(HWND window, WPARAM which) {
    return reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, which, 0));
}

TEST(WindowIcons, BothSizesReachTheWindowAndAreTakenBackWhenTheIconsGo) {
    controltest::Page page;
    const HWND window = page.form.Handle();
    std::optional<ui::WindowIcons> icons =
        ui::WindowIcons::Attach(window, ::GetModuleHandleW(L"user32.dll"), kSystemIconId);
    ASSERT_NE(icons->Big(), nullptr);
    ASSERT_NE(icons->Small(), nullptr);
    EXPECT_NE(icons->Big(), icons->Small());
    EXPECT_EQ(WindowIcon(window, ICON_BIG), icons->Big());
    EXPECT_EQ(WindowIcon(window, ICON_SMALL), icons->Small());

    icons.reset();
    EXPECT_EQ(WindowIcon(window, ICON_BIG), nullptr);
    EXPECT_EQ(WindowIcon(window, ICON_SMALL), nullptr);
}

TEST(WindowIcons, AMissingResourceLeavesTheWindowAsItWas) {
    controltest::Page page;
    const HWND window = page.form.Handle();
    const ui::WindowIcons icons = ui::WindowIcons::Attach(window, ::GetModuleHandleW(nullptr), 4711);
    EXPECT_EQ(icons.Big(), nullptr);
    EXPECT_EQ(icons.Small(), nullptr);
    EXPECT_EQ(WindowIcon(window, ICON_BIG), nullptr);
    EXPECT_EQ(WindowIcon(window, ICON_SMALL), nullptr);
}

}  // namespace
