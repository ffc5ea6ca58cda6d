// The self-update end to end: a copy of this build of Sombrix in a program folder
// of its own finds a release on the tests' web server, updates itself through
// its version page and starts again. Whatever goes wrong on the way (a
// damaged or tampered archive, a server that stalls, a file held open, the
// window closed half-way) leaves the folder as it was and the old program
// running.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "program_process.h"
#include "win32/process.h"
#include "win32/staged_install.h"
#include "win32/version_info.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"

namespace {

constexpr int kVersionTab = 3;
// The copy's own version, as its version resource gives it.
const std::u16string kOwnVersion = u"" SOMBRIX_VERSION;
const std::wstring kNextVersion = L"" SOMBRIX_NEXT_VERSION;
const std::wstring kNextArchive = L"" SOMBRIX_NEXT_ARCHIVE;
const std::wstring kVersionFile = L"" SOMBRIX_VERSION_FILE_NAME;
constexpr int kSettingsShadowSize = 33;  // not the default: shows the user's file survived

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

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string Narrow(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(size, 1)) - 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

// Every file under a folder (relative name to its bytes), sub-folders included.
using FolderSnapshot = std::map<std::wstring, std::vector<unsigned char>>;

void AddFiles(const std::wstring& root, const std::wstring& relative, FolderSnapshot& files) {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((root + relative + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring path = relative + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            files[path + L"\\"];
            AddFiles(root, path, files);
        } else {
            files[path] = testsupport::ReadFileBytes(root + path);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

FolderSnapshot SnapshotOf(const std::wstring& folder) {
    FolderSnapshot files;
    AddFiles(folder, L"", files);
    return files;
}

std::vector<std::string> NamesOf(const FolderSnapshot& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        names.push_back(Narrow(name));
    }
    return names;
}

class SelfUpdate : public testing::Test {
protected:
    void SetUp() override {
        fFolder = MakeProgramFolder();
        ASSERT_FALSE(fFolder.empty());
        fExe = fFolder + L"\\Sombrix.exe";
        ASSERT_TRUE(::CopyFileW(BuiltSombrixExe().c_str(), fExe.c_str(), FALSE));
        // No start-up check: the test asks for the version itself.
        core::ShadowSettings settings(core::CompareTextOrdinalIgnoreCase);
        core::SetDefaultSettings(settings);
        settings.AutoCheck = false;
        settings.ShadowSize = kSettingsShadowSize;
        fSettings = core::EncodeSettings(settings);
        ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + L"\\property.ini", fSettings));
    }
    void TearDown() override {
        for (HWND main : MainWindowsOfCopy()) {
            ::PostMessageW(main, WM_CLOSE, 0, 0);
        }
        testsupport::WaitUntil([&] { return MainWindowsOfCopy().empty(); });
        // Whatever a failed test left running of the copy (an updater with its
        // message box) would outlive the test.
        ui::ForEachTopLevelWindow([&](HWND window) {
            if (SamePath(ImagePathOfWindow(window), fExe)) {
                DWORD id = 0;
                ::GetWindowThreadProcessId(window, &id);
                if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, id)) {
                    ::TerminateProcess(process, 1);
                    ::CloseHandle(process);
                }
            }
            return true;
        });
        ::DeleteFileW(HttpRootPath(L"\\sombrix\\" + kVersionFile).c_str());
    }

    virtual std::wstring MakeProgramFolder() { return testsupport::MakeTempDirectory(L"sombrix-program"); }

    void Serve(const std::vector<unsigned char>& version_file) {
        ASSERT_TRUE(testsupport::WriteHttpFile(L"/sombrix/" + kVersionFile, version_file));
    }
    // The release's version file, its archive taken from another path of the server.
    void ServeReleaseFrom(const std::string& path_prefix) {
        auto version_file = testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile));
        std::string text(version_file.begin(), version_file.end());
        ASSERT_NE(text.find("/release/"), std::string::npos);
        text.replace(text.find("/release/"), 9, path_prefix + "/release/");
        Serve({text.begin(), text.end()});
    }

    // The main windows of Sombrix processes that run the copy in the folder.
    std::vector<HWND> MainWindowsOfCopy() const { return WindowsOfCopy(kSombrixMainWindowClass); }

    std::vector<HWND> WindowsOfCopy(const wchar_t* class_name) const {
        std::vector<HWND> found;
        ui::ForEachTopLevelWindow([&](HWND window) {
            if (testsupport::ClassOf(window) == class_name && SamePath(ImagePathOfWindow(window), fExe)) {
                found.push_back(window);
            }
            return true;
        });
        return found;
    }

    // The copy, started again with "/a" (its settings window shows).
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
        HWND main = OpenVersionPageAndCheck(sombrix, offered_version);
        ASSERT_NE(main, nullptr);
        HWND update = testsupport::FindDescendant(main, L"Button", L"自動更新");
        ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(update) != FALSE; }));
        ::PostMessageW(update, BM_CLICK, 0, 0);
        // The update process asks this instance to close.
        ASSERT_TRUE(sombrix.WaitForExit(30000));
    }

    HWND OpenVersionPageAndCheck(ProgramProcess& sombrix, const std::wstring& offered_version) {
        HWND main = sombrix.WaitForMainWindow();
        if (!main || !testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; })) {
            return nullptr;
        }
        ::SendMessageW(testsupport::FindDescendant(main, WC_TABCONTROLW), TCM_SETCURSEL, kVersionTab, 0);
        ::PostMessageW(testsupport::FindDescendant(main, L"Button", L"更新確認"), BM_CLICK, 0, 0);
        const bool shown = testsupport::WaitUntil(
            [&] { return Contains(testsupport::StaticTextsOf(main), offered_version); }, std::chrono::seconds(30));
        return shown ? main : nullptr;
    }

    HWND WaitForUpdaterBox() const {
        HWND box = nullptr;
        testsupport::WaitUntil(
            [&] {
                for (HWND window : WindowsOfCopy(L"#32770")) {
                    if (::IsWindowVisible(window)) {
                        box = window;
                    }
                }
                return box != nullptr;
            },
            std::chrono::seconds(60));
        return box;
    }

    void ExpectFailureReportedAndOldProgramBack() {
        HWND box = WaitForUpdaterBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(Contains(testsupport::StaticTextsOf(box), L"アップデートに失敗しました。"));
        PressOk(box);
        ASSERT_NE(WaitForRestartedCopy(), nullptr);
        EXPECT_EQ(VersionOfCopy(), kOwnVersion);
    }

    std::u16string VersionOfCopy() const {
        return ui::GetVersionInfoValue(std::u16string(fExe.begin(), fExe.end()), u"FileVersion");
    }

    // What an update must never leave behind.
    void ExpectNoLeftovers() const {
        for (const wchar_t* leftover :
             {L"\\clearn.bat", L"\\Sombrix.exe_", L"\\Sombrix.exe.old", L"\\~sombrix-update.download",
              L"\\~sombrix-update.download.part", L"\\~sombrix-update.staging"}) {
            EXPECT_EQ(::GetFileAttributesW((fFolder + leftover).c_str()), INVALID_FILE_ATTRIBUTES) << Narrow(leftover);
        }
    }

    std::wstring fFolder;
    std::wstring fExe;
    std::vector<unsigned char> fSettings;
};

TEST_F(SelfUpdate, TheServedReleaseReplacesTheProgramWhichStartsAgainAsTheNewVersion) {
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile)));
    ASSERT_EQ(VersionOfCopy(), kOwnVersion);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);

    HWND restarted = WaitForRestartedCopy();
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(VersionOfCopy(), std::u16string(kNextVersion.begin(), kNextVersion.end()));
    // Its version page shows its own new version.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Contains(testsupport::StaticTextsOf(restarted), kNextVersion); }));
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return !testsupport::FileExists(fFolder + L"\\clearn.bat") &&
               !testsupport::FileExists(fFolder + L"\\Sombrix.exe.old");
    }));
    ExpectNoLeftovers();
}

// Where a 32-bit program lands on 64-bit Windows, in a folder whose name the
// command interpreter would split if it ever stood on its command line.
class SelfUpdateInAwkwardFolder : public SelfUpdate {
protected:
    std::wstring MakeProgramFolder() override {
        wchar_t base[MAX_PATH] = {};
        if (!::ExpandEnvironmentStringsW(L"%ProgramFiles(x86)%", base, MAX_PATH) || base[0] == L'%') {
            ::lstrcpyW(base, L"C:\\Program Files (x86)");
        }
        ::CreateDirectoryW(base, nullptr);
        fVendor = std::wstring(base) + L"\\Kestrane & Co (影) ^ 100% !x! @" + std::to_wstring(::GetTickCount());
        const std::wstring folder = fVendor + L"\\Sombrix";
        return ::CreateDirectoryW(fVendor.c_str(), nullptr) && ::CreateDirectoryW(folder.c_str(), nullptr)
                   ? folder
                   : std::wstring();
    }
    void TearDown() override {
        SelfUpdate::TearDown();
        ui::RemoveFolderTree(std::u16string(fVendor.begin(), fVendor.end()));
    }
    std::wstring fVendor;
};

TEST_F(SelfUpdateInAwkwardFolder, SwapsTheProgramUnpacksItsFoldersAndKeepsTheSettings) {
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile)));
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);

    ASSERT_NE(WaitForRestartedCopy(), nullptr);  // started with "/a": its settings window shows
    EXPECT_EQ(VersionOfCopy(), std::u16string(kNextVersion.begin(), kNextVersion.end()));
    const std::string notice = "Sombrix " + Narrow(kNextVersion) + "\r\n";
    EXPECT_EQ(testsupport::ReadFileBytes(fFolder + L"\\docs\\お知らせ.txt"),
              std::vector<unsigned char>(notice.begin(), notice.end()));
    EXPECT_EQ(testsupport::ReadFileBytes(fFolder + L"\\property.ini"), fSettings);
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return !testsupport::FileExists(fFolder + L"\\clearn.bat") &&
               !testsupport::FileExists(fFolder + L"\\Sombrix.exe.old");
    }));
    ExpectNoLeftovers();
}

TEST_F(SelfUpdate, ANewExecutableHeldOpenDuringTheSwapLeavesTheOldProgramInPlaceAndRunning) {
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile)));
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);

    // Held as a scanner would hold it: readable, not deletable or renamable.
    HANDLE held = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            held =
                ::CreateFileW((fExe + L"_").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            return held != INVALID_HANDLE_VALUE;
        },
        std::chrono::seconds(60)));
    HWND restarted = WaitForRestartedCopy();
    ::CloseHandle(held);
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(VersionOfCopy(), kOwnVersion);
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return !testsupport::FileExists(fFolder + L"\\clearn.bat") &&
               !testsupport::FileExists(fFolder + L"\\Sombrix.exe.old");
    }));
}

TEST_F(SelfUpdate, ATamperedArchiveIsDeletedUnpackedNeverAndTheOldProgramStartsAgain) {
    auto archive = testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kNextArchive));
    ASSERT_FALSE(archive.empty());
    archive[archive.size() / 2] ^= 0x55;
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/tampered/release/" + kNextArchive, archive));
    ServeReleaseFrom("/tampered");  // same digest, other bytes
    const FolderSnapshot before = SnapshotOf(fFolder);

    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    ExpectFailureReportedAndOldProgramBack();
    EXPECT_EQ(NamesOf(SnapshotOf(fFolder)), NamesOf(before)) << "no download is left";
    EXPECT_EQ(SnapshotOf(fFolder), before);
}

TEST_F(SelfUpdate, ADamagedEntryChangesNoFileOfTheFolder) {
    ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + L"\\readme.txt", {'o', 'l', 'd'}));
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\hostile\\damaged-version.txt")));
    const FolderSnapshot before = SnapshotOf(fFolder);

    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, L"9.9.9.9");
    ExpectFailureReportedAndOldProgramBack();
    // Not the good entries before it either: all or nothing.
    EXPECT_EQ(NamesOf(SnapshotOf(fFolder)), NamesOf(before));
    EXPECT_EQ(SnapshotOf(fFolder), before);
}

TEST_F(SelfUpdate, EntriesThatLeadOutsideTheProgramFolderFailTheUpdateAndWriteNothing) {
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\hostile\\traversal-version.txt")));
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, L"9.9.9.9");
    ExpectFailureReportedAndOldProgramBack();
    EXPECT_EQ(SnapshotOf(fFolder), before);
    const std::wstring parent = fFolder.substr(0, fFolder.find_last_of(L'\\'));
    for (const std::wstring& outside :
         {parent + L"\\outside.txt", parent + L"\\outside-sub.txt", parent + L"\\outside-backslash.txt",
          std::wstring(L"C:\\rooted.txt"), std::wstring(L"Z:\\rooted.txt"), std::wstring(L"C:\\drive.txt")}) {
        EXPECT_FALSE(testsupport::FileExists(outside)) << Narrow(outside);
    }
}

TEST_F(SelfUpdate, AStaleNewExecutableFromAnEarlierRunIsNeverSwappedIn) {
    // A complete next version, left beside the program by an update that never finished.
    ASSERT_TRUE(::CopyFileW(testsupport::WindowsPathFromUnixPath(SOMBRIX_NEXT_EXE_UNIX_PATH).c_str(),
                            (fExe + L"_").c_str(), FALSE));
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\hostile\\no-exe-version.txt")));
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, L"9.9.9.9");

    // Only a document changed: the program goes on, started again as it was.
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_TRUE(testsupport::FileExists(fFolder + L"\\docs\\only-docs.txt"));
    testsupport::PumpMessages(std::chrono::milliseconds(500));
    EXPECT_EQ(VersionOfCopy(), kOwnVersion);
    ExpectNoLeftovers();
}

TEST_F(SelfUpdate, AnArchiveUrlNamingTheSettingsFileIsNeitherOfferedNorFetched) {
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\hostile\\property-ini-version.txt")));
    const FolderSnapshot before = SnapshotOf(fFolder);
    {
        ProgramProcess sombrix(fExe, L"/a", fFolder);
        HWND main = OpenVersionPageAndCheck(sombrix, L"9.9.9.9");
        ASSERT_NE(main, nullptr);
        testsupport::PumpMessages(std::chrono::milliseconds(300));
        EXPECT_FALSE(::IsWindowEnabled(testsupport::FindDescendant(main, L"Button", L"自動更新")));
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(sombrix.WaitForExit());
    }
    // Asked directly, the updater refuses it too.
    testsupport::ClearHttpRequestLog();
    const std::wstring digest(64, L'0');
    ProgramProcess updater(fExe, L"/update \"" + testsupport::HttpURL(L"/hostile/property.ini") + L"\" " + digest,
                           fFolder);
    ExpectFailureReportedAndOldProgramBack();
    EXPECT_TRUE(testsupport::HttpRequestLog().empty());
    EXPECT_EQ(testsupport::ReadFileBytes(fFolder + L"\\property.ini"), fSettings);
    EXPECT_EQ(NamesOf(SnapshotOf(fFolder)), NamesOf(before));
}

TEST_F(SelfUpdate, AServerThatStallsEndsTheDownloadAsAFailureWithNoPartialFile) {
    ServeReleaseFrom("/stall");
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    ExpectFailureReportedAndOldProgramBack();
    EXPECT_EQ(NamesOf(SnapshotOf(fFolder)), NamesOf(before));
}

TEST_F(SelfUpdate, ClosingTheUpdateWindowMidDownloadStartsTheOldProgramAndLeavesNoPartialFile) {
    ServeReleaseFrom("/stall");
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);

    // The download has begun; the server sends half of the archive and goes quiet.
    HWND updater = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            const auto windows = WindowsOfCopy(L"TFormAutoUpdate");
            updater = windows.empty() ? nullptr : windows.front();
            if (!updater) {
                return false;
            }
            const auto texts = testsupport::StaticTextsOf(updater);
            return std::any_of(texts.begin(), texts.end(),
                               [](const std::wstring& text) { return text.starts_with(L"ダウンロード中... "); });
        },
        std::chrono::seconds(30)));
    ui::KernelHandle process = ui::ProcessOfWindow(updater);
    ASSERT_TRUE(process);
    ::PostMessageW(updater, WM_CLOSE, 0, 0);
    // Well before the stall deadline would have ended it, and without a message.
    EXPECT_TRUE(ui::WaitForProcessExit(process, 2500));
    EXPECT_TRUE(WindowsOfCopy(L"#32770").empty());
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), kOwnVersion);
    EXPECT_EQ(NamesOf(SnapshotOf(fFolder)), NamesOf(before));
}

TEST_F(SelfUpdate, UpdateWithoutAnArchiveClosesTheRunningOneReportsAndStartsItAgain) {
    ProgramProcess running(fExe, L"", fFolder);
    ASSERT_NE(running.WaitForMainWindow(), nullptr);
    ProgramProcess updater(fExe, L"/update", fFolder);
    EXPECT_TRUE(running.WaitForExit(30000));
    HWND box = updater.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Contains(testsupport::StaticTextsOf(box), L"アップデートに失敗しました。"));
    EXPECT_TRUE(testsupport::TopLevelWindowsOf(updater.Id(), L"TFormAutoUpdate").size() == 1);
    PressOk(box);
    EXPECT_TRUE(updater.WaitForExit());
    // Started again with "/a": the settings window shows.
    EXPECT_NE(WaitForRestartedCopy(), nullptr);
}

}  // namespace
