// The engine's ear for other programs' windows: it sleeps through a still
// desktop and its own windows, and wakes when another program makes a window
// (the one event Wine reports to other processes).
#include "win32/window_event_watch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Lets events of earlier tests pass.
void Settle(ui::WindowEventWatch& watch) {
    while (watch.Wait(100)) {
    }
}

TEST(WindowEventWatch, SleepsThroughItsOwnWindowsComingAndMoving) {
    ui::WindowEventWatch watch;
    Settle(watch);
    const auto start = Clock::now();
    HWND own = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"own", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    ::SetWindowPos(own, nullptr, 30, 30, 60, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(watch.Wait(300));
    ::DestroyWindow(own);
    EXPECT_GE(Clock::now() - start, 290ms) << "the wait ended early without an event";
}

TEST(WindowEventWatch, WakesWhenAnotherProgramMakesAWindow) {
    ui::WindowEventWatch watch;
    Settle(watch);
    std::wstring command = L"\"" + testsupport::WindowsPathFromUnixPath(WINDOW_PROGRAM_UNIX_PATH) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &process));
    const bool woke = watch.Wait(10000);
    ::TerminateProcess(process.hProcess, 0);
    ::WaitForSingleObject(process.hProcess, 5000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    EXPECT_TRUE(woke);
}

}  // namespace
