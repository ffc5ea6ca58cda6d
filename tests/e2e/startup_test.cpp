// Sombrix.exe started and stopped as a user would, and watched from outside.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "core/settings_file.h"
#include "program_process.h"
#include "running_program.h"
#include "strip_probe.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"

namespace {

// What a save of untouched settings must look like, built with the program's own encoder.
std::vector<unsigned char> DefaultImage() {
    core::ShadowSettings s(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(s);
    return core::EncodeSettings(s);
}

// A new fixture is set up for each test, so settings saved by one test don't reach the next
// through fDirectory.
class SombrixStartup : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"sombrix"); }
    std::wstring SettingsPath() const { return fDirectory + L"\\property.ini"; }

    std::wstring fDirectory;
};

TEST_F(SombrixStartup, FirstStartWritesNothingUntilExitThenTheDefaults) {
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_TRUE(sombrix.Started());
    HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(::IsWindowVisible(main));
    EXPECT_EQ(testsupport::WindowText(main), L"Sombrix");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return sombrix.TrayIconShown(); }));
    EXPECT_FALSE(testsupport::FileExists(SettingsPath()));

    ASSERT_TRUE(sombrix.Close());
    EXPECT_EQ(sombrix.ExitCode(), 0u);
    const auto bytes = testsupport::ReadFileBytes(SettingsPath());
    EXPECT_EQ(bytes.size(), 114u);
    EXPECT_EQ(bytes, DefaultImage());
}

TEST_F(SombrixStartup, SettingsComeFromAndGoToTheWorkingDirectory) {
    core::ShadowSettings custom(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(custom);
    custom.ShadowSize = 30;
    custom.ShadowColor = 0x20102030;
    custom.AutoCheck = false;
    custom.ExcludeClassNames.SetText(u"Progman\r\nShell_TrayWnd\r\n");
    const auto image = core::EncodeSettings(custom);
    {
        // CREATE_NEW fails if the file already exists, so this also proves the directory starts
        // without settings. The handle shares nothing and must be closed before the program
        // starts, or the program could not open the file.
        HANDLE f = ::CreateFileW(SettingsPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        DWORD wrote = 0;
        ::WriteFile(f, image.data(), static_cast<DWORD>(image.size()), &wrote, nullptr);
        ::CloseHandle(f);
    }
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(sombrix.Close());
    // The exit save must give back the same bytes, so loading and encoding again may lose or
    // reorder nothing, including the two lines of class names.
    EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()), image);
}

TEST_F(SombrixStartup, SecondStartSaysItEndsAndBothProcessesEnd) {
    RunningProgram first(L"", fDirectory);
    ASSERT_NE(first.MainWindow(), nullptr);
    ProgramProcess second(L"/a", fDirectory);
    HWND box = second.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(testsupport::WindowText(box), L"Sombrix");
    const auto texts = testsupport::StaticTextsOf(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"終了します。"), texts.end());
    // The running one stays until the user has read the box: it still
    // answers once the box is up (a close request would have ended it first).
    EXPECT_TRUE(AnswersMessages(first.MainWindow()));
    EXPECT_FALSE(first.WaitForExit(0));
    EXPECT_TRUE(testsupport::TopLevelWindowsOf(second.Id(), L"TFormMain_Sombrix").empty());

    PressOk(box);
    EXPECT_TRUE(second.WaitForExit());
    EXPECT_TRUE(first.WaitForExit());
    EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()).size(), 114u);
}

// In capitals the switch and its address have no effect of their own: the second process shows the
// same box as with /a, and OK ends both.
TEST_F(SombrixStartup, UpperCaseUpdateIsAnOrdinaryStart) {
    RunningProgram first(L"", fDirectory);
    ASSERT_NE(first.MainWindow(), nullptr);
    ProgramProcess second(L"/UPDATE \"http://127.0.0.1/x.zip\"", fDirectory);
    HWND box = second.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    PressOk(box);
    EXPECT_TRUE(second.WaitForExit());
    EXPECT_TRUE(first.WaitForExit());
}

TEST_F(SombrixStartup, SwitchAOpensTheWindowAndHidesTheTrayIcon) {
    RunningProgram sombrix(L"/A", fDirectory);
    HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
    // The icon goes right after the window comes, and stays away while the
    // program goes on running.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !sombrix.TrayIconShown(); }));
    ASSERT_TRUE(SeesAWindowMadeNow(sombrix.Id()));
    EXPECT_FALSE(sombrix.TrayIconShown());
    EXPECT_TRUE(sombrix.Close());
}

TEST_F(SombrixStartup, SwitchHLeavesNoVisibleTrace) {
    RunningProgram sombrix(L"/hide", fDirectory);
    HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    // Up and running, its start long done: no window or icon came.
    ASSERT_TRUE(SeesAWindowMadeNow(sombrix.Id()));
    EXPECT_FALSE(::IsWindowVisible(main));
    EXPECT_FALSE(sombrix.TrayIconShown());
    // Only a further start reaches it.
    ProgramProcess second(L"", fDirectory);
    HWND box = second.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    PressOk(box);
    EXPECT_TRUE(sombrix.WaitForExit());
}

TEST_F(SombrixStartup, TrayClickOpensTheWindowAndTrayButtonPutsItBack) {
    RunningProgram sombrix(L"", fDirectory);
    HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    // The click below is posted to the tray window, so the icon has to be there first. With a null
    // handle, PostMessageW would put the message in the test's own queue instead.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sombrix.TrayIconShown(); }));
    // What the shell sends when the user clicks the icon.
    ::PostMessageW(sombrix.TrayWindow(), WM_APP + 1, MAKEWPARAM(5, 5), MAKELPARAM(NIN_SELECT, 1));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !sombrix.TrayIconShown(); }));

    HWND tray_button = nullptr;
    // The button is found by its caption. The callback returns true to go on and false once it has
    // a match, so the first match is kept.
    ui::ForEachChildWindow(main, [&](HWND child) {
        if (testsupport::WindowText(child) == L"トレイに入れる") {
            tray_button = child;
        }
        return tray_button == nullptr;
    });
    ASSERT_NE(tray_button, nullptr);
    ::SendMessageW(tray_button, BM_CLICK, 0, 0);
    // The window is hidden, not destroyed, and the icon returns: the reverse of the two waits
    // after the click.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !::IsWindowVisible(main); }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return sombrix.TrayIconShown(); }));
    EXPECT_TRUE(sombrix.Close());
}

TEST_F(SombrixStartup, EndOfTheSessionSavesTheSettings) {
    RunningProgram sombrix(L"", fDirectory);
    HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    // What the system sends before it ends every program at log-off.
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &ignored);
    ::SendMessageTimeoutW(main, WM_ENDSESSION, TRUE, 0, SMTO_BLOCK, 5000, &ignored);
    // Read without waiting, since the system may end the process as soon as WM_ENDSESSION returns:
    // the save has to be finished inside that handler. The process is not closed first, so an
    // ordinary exit cannot have written the file.
    EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()), DefaultImage());
}

}  // namespace
