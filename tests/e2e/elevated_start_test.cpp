// Sombrix run as administrator beside the user's normal programs. Wine
// starts every process elevated (with a filtered token linked to it), so the
// program under test runs as an administrator's would; the user's normal
// starts are made with that linked token. Wine filters no messages between
// the two (no integrity levels): what these show is that the program still
// works with the filter opened, and that the user's starts find it.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>

#include "program_process.h"
#include "running_program.h"
#include "wine_test_support.h"

namespace {

class ElevatedStartup : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"sombrix"); }
    std::wstring fDirectory;
};

// Sombrix main windows of any process, shown or not.
size_t SombrixInstances() {
    size_t count = 0;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, kSombrixMainWindowClass, nullptr); w;
         w = ::FindWindowExW(nullptr, w, kSombrixMainWindowClass, nullptr)) {
        ++count;
    }
    return count;
}

TEST_F(ElevatedStartup, InstanceRunAsAdministratorIsEndedByTheUsersSecondStart) {
    RunningProgram first(L"", fDirectory);
    ASSERT_NE(first.MainWindow(), nullptr);
    ASSERT_EQ(testsupport::ProcessElevated(first.Id()), true);

    ProgramProcess second(L"", fDirectory, StartRights::UserNormal);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(testsupport::ProcessElevated(second.Id()), false);
    // It sees the running instance (whose mutex it may not open) and asks it to close.
    HWND box = second.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(testsupport::TopLevelWindowsOf(second.Id(), kSombrixMainWindowClass).empty());
    PressOk(box);
    EXPECT_TRUE(second.WaitForExit());
    EXPECT_TRUE(first.WaitForExit());
}

TEST_F(ElevatedStartup, InstanceRunAsAdministratorPutsItsTrayIconBackWhenTheTaskbarReturns) {
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sombrix.TrayIconShown(); }));
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = sombrix.TrayWindow();
    data.uID = 1;
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &data));  // as if Explorer had restarted
    ASSERT_FALSE(sombrix.TrayIconShown());

    // What Explorer broadcasts once its taskbar is back.
    ::PostMessageW(HWND_BROADCAST, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return sombrix.TrayIconShown(); }));
    EXPECT_TRUE(sombrix.Close());
}

TEST_F(ElevatedStartup, UsersRestartStartWaitsForTheElevatedInstanceThenRuns) {
    RunningProgram first(L"", fDirectory);
    ASSERT_NE(first.MainWindow(), nullptr);
    ProgramProcess restart(L"/a /restart", fDirectory, StartRights::UserNormal);
    ASSERT_TRUE(restart.Started());
    // While the instance runs, the start from the update waits and shows nothing.
    ::Sleep(500);
    EXPECT_FALSE(restart.WaitForExit(0));
    EXPECT_TRUE(testsupport::TopLevelWindowsOf(restart.Id(), kSombrixMainWindowClass).empty());

    ASSERT_TRUE(first.Close());
    HWND main = restart.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
    EXPECT_EQ(testsupport::ProcessElevated(restart.Id()), false);
    EXPECT_EQ(SombrixInstances(), 1u);
}

TEST_F(ElevatedStartup, RestartRunAsAdministratorRunsItselfWhenNoShellTakesItsStart) {
    // Wine's desktop registers no shell window object to hand the start to:
    // the program must not be lost over that. Asking for it starts Wine's
    // RPC service first, which takes its time on a busy machine.
    ProgramProcess restart(L"/a /restart", fDirectory);
    ASSERT_TRUE(restart.Started());
    ASSERT_EQ(testsupport::ProcessElevated(restart.Id()), true);
    HWND main = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            const auto windows = testsupport::TopLevelWindowsOf(restart.Id(), kSombrixMainWindowClass);
            main = windows.empty() ? nullptr : windows.front();
            return main && ::IsWindowVisible(main);
        },
        std::chrono::seconds(60)));
    EXPECT_EQ(SombrixInstances(), 1u);
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(restart.WaitForExit());
}

}  // namespace
