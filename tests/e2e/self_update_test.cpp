// The self-update end to end: a copy of Sombrix 0.3.11.0 in a program folder
// of its own finds the next release on the tests' web server, updates itself
// through its version page and starts again as the new version. Archives that
// are tampered with or try to leave the folder change nothing they must not.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "program_process.h"
#include "win32/version_info.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"

namespace {

constexpr int kVersionTab = 3;
const std::wstring kNextVersion = L"" SOMBRIX_NEXT_VERSION;

std::wstring HttpRootPath(const std::wstring& relative) {
    return testsupport::WindowsPathFromUnixPath(SOMBRIX_TEST_HTTP_ROOT_UNIX_PATH) + relative;
}

std::wstring ImagePathOfWindow(HWND window) {
    DWORD id = 0;
    ::GetWindowThreadProcessId(window, &id);
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) {
        return {};
    }
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    const bool ok = ::QueryFullProcessImageNameW(process, 0, path, &size);
    ::CloseHandle(process);
    return ok ? std::wstring(path, size) : std::wstring();
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> TextsOf(HWND window) { return testsupport::StaticTextsOf(window); }

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class SelfUpdate : public testing::Test {
protected:
    void SetUp() override {
        fFolder = testsupport::MakeTempDirectory(L"sombrix-program");
        fExe = fFolder + L"\\Sombrix.exe";
        ASSERT_TRUE(::CopyFileW(BuiltSombrixExe().c_str(), fExe.c_str(), FALSE));
        // No start-up check: the test asks for the version itself.
        core::ShadowSettings settings(core::CompareTextOrdinalIgnoreCase);
        core::SetDefaultSettings(settings);
        settings.AutoCheck = false;
        ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + L"\\property.ini", core::EncodeSettings(settings)));
    }
    void TearDown() override {
        for (HWND main : MainWindowsOfCopy()) {
            ::PostMessageW(main, WM_CLOSE, 0, 0);
        }
        testsupport::WaitUntil([&] { return MainWindowsOfCopy().empty(); });
        ::DeleteFileW(HttpRootPath(L"\\sombrix\\version32.txt").c_str());
    }

    void Serve(const std::vector<unsigned char>& version_file) {
        ASSERT_TRUE(testsupport::WriteHttpFile(L"/sombrix/version32.txt", version_file));
    }

    // The main windows of Sombrix processes that run the copy in the folder.
    std::vector<HWND> MainWindowsOfCopy() const {
        std::vector<HWND> found;
        ui::ForEachTopLevelWindow([&](HWND window) {
            if (testsupport::ClassOf(window) == L"TFormMain_Sombrix" && SamePath(ImagePathOfWindow(window), fExe)) {
                found.push_back(window);
            }
            return true;
        });
        return found;
    }

    HWND WaitForRestartedCopy() const {
        HWND main = nullptr;
        testsupport::WaitUntil(
            [&] {
                const auto windows = MainWindowsOfCopy();
                main = windows.size() == 1 && ::IsWindowVisible(windows.front()) ? windows.front() : nullptr;
                return main != nullptr;
            },
            std::chrono::seconds(60));
        return main;
    }

    // Checks for the served version on the version page and presses "自動更新".
    void OfferAndStartUpdate(ProgramProcess& sombrix, const std::wstring& offered_version) {
        HWND main = sombrix.WaitForMainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
        ::SendMessageW(testsupport::FindDescendant(main, WC_TABCONTROLW), TCM_SETCURSEL, kVersionTab, 0);
        ::PostMessageW(testsupport::FindDescendant(main, L"Button", L"更新確認"), BM_CLICK, 0, 0);
        HWND update = testsupport::FindDescendant(main, L"Button", L"自動更新");
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return Contains(TextsOf(main), offered_version) && ::IsWindowEnabled(update); },
            std::chrono::seconds(30)));
        ::PostMessageW(update, BM_CLICK, 0, 0);
        // The update process asks this instance to close.
        ASSERT_TRUE(sombrix.WaitForExit(30000));
    }

    HWND WaitForUpdaterBox() const {
        HWND box = nullptr;
        testsupport::WaitUntil(
            [&] {
                ui::ForEachTopLevelWindow([&](HWND window) {
                    if (testsupport::ClassOf(window) == L"#32770" && ::IsWindowVisible(window) &&
                        SamePath(ImagePathOfWindow(window), fExe)) {
                        box = window;
                    }
                    return box == nullptr;
                });
                return box != nullptr;
            },
            std::chrono::seconds(60));
        return box;
    }

    std::u16string VersionOfCopy() const {
        return ui::GetVersionInfoValue(std::u16string(fExe.begin(), fExe.end()), u"FileVersion");
    }

    std::wstring fFolder;
    std::wstring fExe;
};

TEST_F(SelfUpdate, TheServedReleaseReplacesTheProgramWhichStartsAgainAsTheNewVersion) {
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\release\\version32.txt")));
    ASSERT_EQ(VersionOfCopy(), u"0.3.11.0");
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);

    HWND restarted = WaitForRestartedCopy();
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(VersionOfCopy(), std::u16string(kNextVersion.begin(), kNextVersion.end()));
    // Its version page shows its own new version.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Contains(TextsOf(restarted), kNextVersion); }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !testsupport::FileExists(fFolder + L"\\clearn.bat"); }));
    EXPECT_FALSE(testsupport::FileExists(fExe + L"_"));
}

TEST_F(SelfUpdate, ATamperedArchiveIsNotUnpackedAndTheOldProgramStartsAgain) {
    auto archive = testsupport::ReadFileBytes(HttpRootPath(L"\\release\\Sombrix-" + kNextVersion + L".zip"));
    ASSERT_FALSE(archive.empty());
    archive[archive.size() / 2] ^= 0x55;
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/tampered/Sombrix-" + kNextVersion + L".zip", archive));
    auto version_file = testsupport::ReadFileBytes(HttpRootPath(L"\\release\\version32.txt"));
    std::string text(version_file.begin(), version_file.end());
    text.replace(text.find("/release/"), 9, "/tampered/");  // same digest, other bytes
    Serve({text.begin(), text.end()});

    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    HWND box = WaitForUpdaterBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Contains(TextsOf(box), L"アップデートに失敗しました。"));
    PressOk(box);

    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), u"0.3.11.0");
    EXPECT_FALSE(testsupport::FileExists(fExe + L"_"));
    EXPECT_FALSE(testsupport::FileExists(fFolder + L"\\clearn.bat"));
}

TEST_F(SelfUpdate, EntriesThatLeadOutsideTheProgramFolderWriteNothing) {
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\hostile\\traversal-version.txt")));
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, L"9.9.9.9");
    // Only other files changed: the program goes on, started again.
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_TRUE(testsupport::FileExists(fFolder + L"\\inside\\kept.txt"));
    const std::wstring parent = fFolder.substr(0, fFolder.find_last_of(L'\\'));
    for (const std::wstring& outside :
         {parent + L"\\outside.txt", parent + L"\\outside-sub.txt", parent + L"\\outside-backslash.txt",
          std::wstring(L"C:\\rooted.txt"), std::wstring(L"Z:\\rooted.txt"), std::wstring(L"C:\\drive.txt"),
          fFolder + L"\\drive.txt"}) {
        EXPECT_FALSE(testsupport::FileExists(outside)) << std::string(outside.begin(), outside.end());
    }
    EXPECT_EQ(VersionOfCopy(), u"0.3.11.0");
}

TEST_F(SelfUpdate, UpdateWithoutAnArchiveClosesTheRunningOneReportsAndStartsItAgain) {
    ProgramProcess running(fExe, L"", fFolder);
    ASSERT_NE(running.WaitForMainWindow(), nullptr);
    ProgramProcess updater(fExe, L"/update", fFolder);
    EXPECT_TRUE(running.WaitForExit(30000));
    HWND box = updater.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Contains(TextsOf(box), L"アップデートに失敗しました。"));
    EXPECT_TRUE(testsupport::TopLevelWindowsOf(updater.Id(), L"TFormAutoUpdate").size() == 1);
    PressOk(box);
    EXPECT_TRUE(updater.WaitForExit());
    // Started again with "/a": the settings window shows.
    EXPECT_NE(WaitForRestartedCopy(), nullptr);
}

}  // namespace
