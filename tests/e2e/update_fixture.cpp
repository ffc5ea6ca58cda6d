#include "update_fixture.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <set>

#include "core/path_text.h"
#include "core/settings_file.h"
#include "core/text.h"
#include "core/text_compare.h"
#include "win32/user_language.h"
#include "win32/version_info.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"

namespace updatetest {

// Counted from zero, as TCM_SETCURSEL expects: the fourth tab.
constexpr int kVersionTab = 3;
constexpr int kSettingsShadowSize = 33;  // not the default: shows the user's file survived

// The empty literal in front lends its prefix to a plain literal from the build, making UTF-16
// text here and wide text in the three below.
const std::u16string kOwnVersion = u"" SOMBRIX_VERSION;
const std::wstring kNextVersion = L"" SOMBRIX_NEXT_VERSION;
const std::wstring kNextArchive = L"" SOMBRIX_NEXT_ARCHIVE;
const std::wstring kVersionFile = L"" SOMBRIX_VERSION_FILE_NAME;

// The two parts are joined as they are, so relative must begin with its own backslash.
std::wstring HttpRootPath(const std::wstring& relative) {
    return testsupport::WindowsPathFromUnixPath(SOMBRIX_TEST_HTTP_ROOT_UNIX_PATH) + relative;
}

// Gives an empty path when the process has ended or may not be queried; callers then see a window
// that is not the copy's, instead of an error.
std::wstring ImagePathOfWindow(HWND window) {
    DWORD id = 0;
    ::GetWindowThreadProcessId(window, &id);
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process) {
        return {};
    }
    wchar_t path[MAX_PATH] = {};
    // Goes in as the buffer's size in characters and comes back as the length written, without the
    // terminating null; the string below is built from that length.
    DWORD size = MAX_PATH;
    const bool ok = ::QueryFullProcessImageNameW(process, 0, path, &size);
    ::CloseHandle(process);
    if (!ok) {
        return {};
    }
    // Wine names a program on a share "UNC\server\share\...".
    const std::u16string dos = core::DosPathOfModule(std::u16string(reinterpret_cast<const char16_t*>(path), size));
    return std::wstring(dos.begin(), dos.end());
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    // Ordinal and without regard to case, so the result does not depend on the user's locale. Two
    // different spellings of one file, such as a short name and a long one, still count as
    // different.
    return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string Narrow(const std::wstring& text) {
    // A length of -1 makes the count include the terminating null: "ab" gives 3.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // Takes the null off again, so "ab" gets 2 characters. A failed call returns 0, which is
    // raised to 1 first: the result is then empty, where 0 - 1 would wrap round to a huge size.
    std::string out(static_cast<size_t>(std::max(size, 1)) - 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

namespace {
// A button of the version page by its caption: the programs started here
// speak this process's display language (a UTF-8 locale other than
// Japanese gives English).
HWND VersionPageButton(HWND main, core::TextId caption) {
    const std::u16string_view text = core::TextIn(ui::LanguageOfUser(), caption);
    return testsupport::FindDescendant(main, L"Button", std::wstring(text.begin(), text.end()));
}

// Walks the tree depth first. Keys are relative to root and begin with a backslash, and those of
// folders end with one too: a folder docs with a.txt in it gives "\docs\" and "\docs\a.txt".
void AddFiles(const std::wstring& root, const std::wstring& relative, FolderSnapshot& files) {
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((root + relative + L"\\*").c_str(), &found);
    // A folder that cannot be listed adds nothing, so the snapshot of a missing folder is empty.
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = found.cFileName;
        // Following these two entries would walk the same folder, or its parent, without end.
        if (name == L"." || name == L"..") {
            continue;
        }
        const std::wstring path = relative + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Indexing alone creates the entry, with no bytes. An empty folder that an update
            // leaves behind or removes thus shows in a comparison.
            files[path + L"\\"];
            AddFiles(root, path, files);
        } else {
            files[path] = testsupport::ReadFileBytes(root + path);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}
}  // namespace

FolderSnapshot SnapshotOf(const std::wstring& folder) {
    FolderSnapshot files;
    AddFiles(folder, L"", files);
    return files;
}

// The names come in the map's sorted order, so the lists of two snapshots can be compared
// directly.
std::vector<std::string> NamesOf(const FolderSnapshot& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) {
        names.push_back(Narrow(name));
    }
    return names;
}

FolderChanges::FolderChanges(const std::wstring& folder)
    : fFolder(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr)),
      fStop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (fFolder == INVALID_HANDLE_VALUE) {
        fSeen.push_back(L"(the folder cannot be watched)");
        return;
    }
    fThread = std::thread([this] { Watch(); });
}

FolderChanges::~FolderChanges() {
    ::SetEvent(fStop);
    if (fThread.joinable()) {
        fThread.join();
    }
    if (fFolder != INVALID_HANDLE_VALUE) {
        ::CloseHandle(fFolder);
    }
    ::CloseHandle(fStop);
}

void FolderChanges::Watch() {
    alignas(DWORD) static thread_local unsigned char buffer[64 * 1024];
    OVERLAPPED overlapped{};
    overlapped.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const DWORD filter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
    for (;;) {
        ::ResetEvent(overlapped.hEvent);
        if (!::ReadDirectoryChangesW(fFolder, buffer, sizeof buffer, TRUE, filter, nullptr, &overlapped, nullptr)) {
            const std::lock_guard lock(fLock);
            fSeen.push_back(L"(the watch failed: error " + std::to_wstring(::GetLastError()) + L")");
            break;
        }
        const HANDLE handles[] = {overlapped.hEvent, fStop};
        if (::WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) {
            ::CancelIoEx(fFolder, &overlapped);
            DWORD ignored = 0;
            ::GetOverlappedResult(fFolder, &overlapped, &ignored, TRUE);
            break;
        }
        DWORD size = 0;
        ::GetOverlappedResult(fFolder, &overlapped, &size, FALSE);
        const std::lock_guard lock(fLock);
        if (size == 0) {
            fSeen.push_back(L"(changes were lost)");  // more than the buffer held
            continue;
        }
        for (DWORD at = 0;;) {
            const auto* info = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer + at);
            const std::wstring name(info->FileName, info->FileNameLength / sizeof(wchar_t));
            const bool appears = info->Action == FILE_ACTION_ADDED || info->Action == FILE_ACTION_RENAMED_NEW_NAME;
            const bool goes = info->Action == FILE_ACTION_REMOVED || info->Action == FILE_ACTION_RENAMED_OLD_NAME;
            if (appears || goes) {
                fSeen.push_back((appears ? L"+" : L"-") + name);
            }
            if (info->NextEntryOffset == 0) {
                break;
            }
            at += info->NextEntryOffset;
        }
    }
    ::CloseHandle(overlapped.hEvent);
}

bool FolderChanges::WaitFor(const std::vector<std::wstring>& changes, std::chrono::milliseconds timeout) const {
    return testsupport::WaitUntil(
        [&] {
            const std::lock_guard lock(fLock);
            auto next = changes.begin();
            for (const std::wstring& seen : fSeen) {
                if (next != changes.end() && ::CompareStringOrdinal(seen.c_str(), -1, next->c_str(), -1, TRUE) ==
                                                 CSTR_EQUAL) {
                    ++next;
                }
            }
            return next == changes.end();
        },
        timeout);
}

std::string FolderChanges::Text() const {
    const std::lock_guard lock(fLock);
    std::string text = "the changes seen in the folder:";
    for (const std::wstring& seen : fSeen) {
        text += "\n  " + Narrow(seen);
    }
    return text;
}

void SelfUpdate::SetUp() {
    fFolder = MakeProgramFolder();
    // A fatal failure here keeps the test body from running, but TearDown still runs.
    ASSERT_FALSE(fFolder.empty());
    fExe = fFolder + L"\\" + ExeName();
    ASSERT_TRUE(::CopyFileW(SourceExe().c_str(), fExe.c_str(), FALSE));
    // No start-up check: the test asks for the version itself.
    core::ShadowSettings settings(core::CompareTextOrdinalIgnoreCase);
    // The defaults go in first, so that the two values set below stand.
    core::SetDefaultSettings(settings);
    settings.AutoCheck = false;
    settings.ShadowSize = kSettingsShadowSize;
    // Kept as the exact bytes written, so a test can check afterwards that property.ini was not
    // touched.
    fSettings = core::EncodeSettings(settings);
    ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + L"\\property.ini", fSettings));
}

void SelfUpdate::TearDown() {
    for (HWND main : MainWindowsOfCopy()) {
        ::PostMessageW(main, WM_CLOSE, 0, 0);
    }
    testsupport::WaitUntil([&] { return MainWindowsOfCopy().empty(); });
    // A batch still at work would start the program again after the test,
    // among the next test's windows: it deletes itself when it is done.
    testsupport::WaitUntil([&] { return !testsupport::FileExists(fFolder + L"\\clearn.bat"); },
                           std::chrono::seconds(30));
    // Whatever a failed test left running of the copy (an updater with its
    // message box, a start from the update still waiting) would outlive the
    // test and hold the instance's mutex for the next one.
    for (DWORD id : ProcessesOfCopy()) {
        HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (process) {
            ::TerminateProcess(process, 1);
            ::WaitForSingleObject(process, 5000);
            ::CloseHandle(process);
        }
    }
    ::DeleteFileW(HttpRootPath(L"\\sombrix\\" + kVersionFile).c_str());
}

std::wstring SelfUpdate::MakeProgramFolder() {
    return testsupport::MakeTempDirectory(L"sombrix-program");
}

// Signs last: the signature has to cover the bytes just written, and ServeUnsigned deletes the one
// beside the file. A fatal assertion leaves only the function it stands in, so a failure in
// ServeUnsigned does not keep the signing from being tried.
void SelfUpdate::Serve(const std::vector<unsigned char>& version_file) {
    ServeUnsigned(version_file);
    ASSERT_TRUE(testsupport::SignHttpFile(L"/sombrix/" + kVersionFile));
}

void SelfUpdate::ServeUnsigned(const std::vector<unsigned char>& version_file) {
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/sombrix/" + kVersionFile, version_file));
    // A signature left from an earlier offer would not belong to the new bytes.
    ASSERT_TRUE(testsupport::DeleteHttpFile(L"/sombrix/" + kVersionFile + L".sig"));
}

void SelfUpdate::ServeRelease() {
    // The release script's own signature, as the maker would publish it.
    ServeUnsigned(testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile)));
    ASSERT_TRUE(
        testsupport::WriteHttpFile(L"/sombrix/" + kVersionFile + L".sig",
                                   testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile + L".sig"))));
}

void SelfUpdate::ServeReleaseFrom(const std::string& path_prefix) {
    auto version_file = testsupport::ReadFileBytes(HttpRootPath(L"\\release\\" + kVersionFile));
    std::string text(version_file.begin(), version_file.end());
    // Without a match, the replace below would get npos as its position and throw.
    ASSERT_NE(text.find("/release/"), std::string::npos);
    // Only the first match changes, and 9 is the length of "/release/": with the prefix "/cut",
    // "/release/a.zip" becomes "/cut/release/a.zip". The altered text no longer fits the release's
    // own signature, so Serve signs it anew.
    text.replace(text.find("/release/"), 9, path_prefix + "/release/");
    Serve({text.begin(), text.end()});
}

std::string FactsOf(std::size_t archive_size, const std::string& channel) {
    return std::string(1, '\0') + "$channel=" + (channel.empty() ? ThisChannel() : channel) +
           "\r\n$size=" + std::to_string(archive_size) + "\r\n";
}

std::string ThisChannel() {
    return sizeof(void*) == 8 ? "64bit" : "32bit";
}

void SelfUpdate::ServeHostile(const std::wstring& version_file_name) {
    Serve(testsupport::ReadFileBytes(HttpRootPath(L"\\hostile\\" + version_file_name)));
}

void SelfUpdate::ServeArchive(const std::wstring& name, const std::vector<testsupport::TestZipEntry>& entries) {
    const std::wstring archive = HttpRootPath(L"\\hostile\\" + name);
    ASSERT_TRUE(testsupport::WriteTestZip(archive, entries));
    const std::string version_file = "$version=9.9.9.9\r\n$url=" + Narrow(testsupport::HttpURL(L"/hostile/" + name)) +
                                     "\r\n$sha256=" + Narrow(testsupport::Sha256HexOfFile(archive)) + "\r\n" +
                                     FactsOf(testsupport::ReadFileBytes(archive).size());
    Serve({version_file.begin(), version_file.end()});
}

std::vector<HWND> SelfUpdate::MainWindowsOfCopy() const {
    return WindowsOfCopy(kSombrixMainWindowClass);
}

std::vector<HWND> SelfUpdate::WindowsOfCopy(const wchar_t* class_name) const {
    std::vector<HWND> found;
    ui::ForEachTopLevelWindow([&](HWND window) {
        // The class is compared first, which spares opening the process of each unrelated window.
        if (testsupport::ClassOf(window) == class_name && SamePath(ImagePathOfWindow(window), fExe)) {
            found.push_back(window);
        }
        // True keeps the enumeration going, so that all matches are collected.
        return true;
    });
    return found;
}

std::vector<DWORD> SelfUpdate::ProcessesOfCopy() const {
    std::vector<DWORD> found;
    HANDLE processes = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(processes, &entry); more; more = ::Process32NextW(processes, &entry)) {
        HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) {
            continue;
        }
        wchar_t path[MAX_PATH] = {};
        DWORD size = MAX_PATH;
        if (::QueryFullProcessImageNameW(process, 0, path, &size)) {
            const std::u16string dos =
                core::DosPathOfModule(std::u16string(reinterpret_cast<const char16_t*>(path), size));
            if (SamePath(std::wstring(dos.begin(), dos.end()), fExe)) {
                found.push_back(entry.th32ProcessID);
            }
        }
        ::CloseHandle(process);
    }
    ::CloseHandle(processes);
    return found;
}

namespace {
std::set<DWORD> PausesOfTheBatch() {
    std::set<DWORD> found;
    HANDLE processes = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(processes, &entry); more; more = ::Process32NextW(processes, &entry)) {
        // Nothing else in the tests pings.
        if (::CompareStringOrdinal(entry.szExeFile, -1, L"ping.exe", -1, TRUE) == CSTR_EQUAL) {
            found.insert(entry.th32ProcessID);
        }
    }
    ::CloseHandle(processes);
    return found;
}
}  // namespace

bool SelfUpdate::WaitForTheBatchToTryAgain(std::chrono::milliseconds timeout) const {
    // A pause lasts about a second, far longer than a round of this wait: a
    // process seen now and not in the round before has just begun.
    std::set<DWORD> before = PausesOfTheBatch();
    int begun = 0;
    return testsupport::WaitUntil(
        [&] {
            const std::set<DWORD> now = PausesOfTheBatch();
            for (DWORD id : now) {
                begun += before.count(id) == 0 ? 1 : 0;
            }
            before = now;
            return begun >= 2;
        },
        timeout);
}

HWND SelfUpdate::WaitForRestartedCopy() const {
    HWND main = nullptr;
    testsupport::WaitUntil(
        [&] {
            const auto windows = MainWindowsOfCopy();
            // Exactly one visible main window counts. While there are none, or two because one
            // copy is closing as another starts, main is set back to null and the wait goes on.
            main = windows.size() == 1 && ::IsWindowVisible(windows.front()) ? windows.front() : nullptr;
            return main != nullptr;
        },
        std::chrono::seconds(90));
    return main;
}

HWND SelfUpdate::WaitForUpdateWindow(std::chrono::milliseconds timeout) const {
    HWND updater = nullptr;
    testsupport::WaitUntil(
        [&] {
            const auto windows = WindowsOfCopy(L"TFormAutoUpdate");
            // With several update windows, the first one enumerated is taken.
            updater = windows.empty() ? nullptr : windows.front();
            return updater != nullptr;
        },
        timeout);
    return updater;
}

HWND SelfUpdate::WaitForDownloadingWindow() const {
    HWND updater = nullptr;
    testsupport::WaitUntil(
        [&] {
            for (HWND window : WindowsOfCopy(L"TFormAutoUpdate")) {
                for (const std::wstring& text : testsupport::StaticTextsOf(window)) {
                    // Only the start of the label is compared, so whatever follows it may change
                    // as the download proceeds.
                    if (text.starts_with(L"ダウンロード中... ")) {
                        updater = window;
                    }
                }
            }
            return updater != nullptr;
        },
        std::chrono::seconds(30));
    return updater;
}

void SelfUpdate::OfferAndStartUpdate(ProgramProcess& sombrix, const std::wstring& offered_version) {
    HWND main = OpenVersionPageAndCheck(sombrix, offered_version);
    ASSERT_NE(main, nullptr);
    HWND update = VersionPageButton(main, core::TextId::VersionPageAutoUpdate);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(update) != FALSE; }));
    ::PostMessageW(update, BM_CLICK, 0, 0);
    // The update process asks this instance to close.
    ASSERT_TRUE(sombrix.WaitForExit(30000))
        << "the running instance did not close: " << ProcessesOfCopy().size() << " processes of the copy, "
        << WindowsOfCopy(L"TFormAutoUpdate").size() << " update windows, the button "
        << (::IsWindowEnabled(update) ? "enabled" : "disabled");
}

// Returns the main window only once a label reads exactly offered_version. If the window never
// shows or the version does not appear within 30 seconds, the result is null, which the caller has
// to check.
HWND SelfUpdate::OpenVersionPageAndCheck(ProgramProcess& sombrix, const std::wstring& offered_version) {
    HWND main = sombrix.WaitForMainWindow();
    if (!main || !testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; })) {
        return nullptr;
    }
    ::SendMessageW(testsupport::FindDescendant(main, WC_TABCONTROLW), TCM_SETCURSEL, kVersionTab, 0);
    ::PostMessageW(VersionPageButton(main, core::TextId::VersionPageCheck), BM_CLICK, 0, 0);
    const bool shown = testsupport::WaitUntil(
        [&] { return Contains(testsupport::StaticTextsOf(main), offered_version); }, std::chrono::seconds(30));
    return shown ? main : nullptr;
}

HWND SelfUpdate::WaitForUpdaterBox() const {
    HWND box = nullptr;
    testsupport::WaitUntil(
        [&] {
            // "#32770" is the system's window class for dialogs, message boxes included.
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

void SelfUpdate::ExpectFailureReportedAndOldProgramBack(const std::wstring& reason) {
    HWND box = WaitForUpdaterBox();
    ASSERT_NE(box, nullptr);
    const std::wstring text =
        reason.empty() ? L"アップデートに失敗しました。" : L"アップデートに失敗しました。\r\n" + reason;
    const auto texts = testsupport::StaticTextsOf(box);
    EXPECT_TRUE(Contains(texts, text)) << "the box says: " << Narrow([&] {
        std::wstring all;
        for (const auto& line : texts) {
            all += L"[" + line + L"] ";
        }
        return all;
    }());
    PressOk(box);
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), kOwnVersion);
}

std::u16string SelfUpdate::VersionOfCopy() const {
    return ui::GetFileVersion(std::u16string(fExe.begin(), fExe.end()));
}

void SelfUpdate::ExpectNoLeftovers() const {
    for (const wchar_t* leftover : {L"\\clearn.bat", L"\\Sombrix.exe_", L"\\Sombrix.exe.old",
                                    L"\\~sombrix-update.download", L"\\~sombrix-update.staging"}) {
        // Asks for attributes because a leftover may be a folder as well as a file. The check is
        // made once, without waiting, so callers first wait for whatever goes away late.
        EXPECT_EQ(::GetFileAttributesW((fFolder + leftover).c_str()), INVALID_FILE_ATTRIBUTES) << Narrow(leftover);
    }
}

void SelfUpdate::ExpectFolderAsBefore(const FolderSnapshot& before) const {
    // The batch removes itself just after it has started the program; one of
    // the user's that the update could not replace stays as it was.
    const std::wstring batch = fFolder + L"\\clearn.bat";
    const auto users = before.find(L"\\clearn.bat");
    testsupport::WaitUntil([&] {
        return !testsupport::FileExists(batch) ||
               (users != before.end() && testsupport::ReadFileBytes(batch) == users->second);
    });
    const FolderSnapshot after = SnapshotOf(fFolder);
    EXPECT_EQ(NamesOf(after), NamesOf(before));
    EXPECT_TRUE(after == before) << "a file's bytes changed";
}

}  // namespace updatetest
