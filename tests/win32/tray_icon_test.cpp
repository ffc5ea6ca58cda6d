/*
 * Checks the tray icon against the shell's notification area: that it appears and disappears on
 * request, turns a shell selection into a click, and returns after a taskbar restart. Shell
 * messages are sent straight to the icon's callback window, and SendMessageW returns only once
 * they are handled, so results can be read at once.
 */
#include "win32/tray_icon.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "win32/application.h"
#include "wine_test_support.h"

namespace {

TEST(TrayIcon, ShowsAndHidesItsIconInTheNotificationArea) {
    ui::Application app(u"Sombrix");
    ui::TrayIcon tray;
    tray.SetIcon(::LoadIconW(nullptr, IDI_APPLICATION));
    tray.SetHint(u"Sombrix");
    EXPECT_FALSE(testsupport::TrayIconPresent(tray.CallbackWindow(), ui::TrayIcon::kIconId));
    tray.SetVisible(true);
    EXPECT_TRUE(testsupport::TrayIconPresent(tray.CallbackWindow(), ui::TrayIcon::kIconId));
    tray.SetVisible(false);
    EXPECT_FALSE(testsupport::TrayIconPresent(tray.CallbackWindow(), ui::TrayIcon::kIconId));
}

TEST(TrayIcon, ASelectionFromTheShellIsAClick) {
    ui::Application app(u"Sombrix");
    ui::TrayIcon tray;
    int clicks = 0;
    tray.OnClick = [&] { ++clicks; };
    tray.SetVisible(true);
    // What the shell sends (version 4) when the user clicks the icon.
    ::SendMessageW(tray.CallbackWindow(), WM_APP + 1, MAKEWPARAM(10, 10), MAKELPARAM(NIN_SELECT, ui::TrayIcon::kIconId));
    ::SendMessageW(tray.CallbackWindow(), WM_APP + 1, MAKEWPARAM(10, 10), MAKELPARAM(WM_MOUSEMOVE, ui::TrayIcon::kIconId));
    // Only the selection counts; the mouse move came through the same callback message and must
    // not add a click.
    EXPECT_EQ(clicks, 1);
}

TEST(TrayIcon, ComesBackWhenTheTaskbarIsRecreated) {
    ui::Application app(u"Sombrix");
    ui::TrayIcon tray;
    tray.SetVisible(true);
    // The window and the id together are enough to name the icon to the shell.
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = tray.CallbackWindow();
    data.uID = ui::TrayIcon::kIconId;
    ::Shell_NotifyIconW(NIM_DELETE, &data);  // as if the shell had restarted
    // Proves the icon is really gone; otherwise the last check could pass without it having been
    // added again.
    ASSERT_FALSE(testsupport::TrayIconPresent(tray.CallbackWindow(), ui::TrayIcon::kIconId));
    ::SendMessageW(tray.CallbackWindow(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(testsupport::TrayIconPresent(tray.CallbackWindow(), ui::TrayIcon::kIconId));
}

}  // namespace
