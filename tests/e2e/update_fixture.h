#pragma once

// A copy of this build of Sombrix in a program folder of its own, with the
// user's settings beside it, updated through the tests' web server and
// watched from outside: which copy runs, what its folder holds.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "program_process.h"
#include "test_zip.h"

namespace updatetest {

// The copy's own version, and the next release the server offers.
extern const std::u16string kOwnVersion;
extern const std::wstring kNextVersion;
extern const std::wstring kNextArchive;
extern const std::wstring kVersionFile;

std::wstring HttpRootPath(const std::wstring& relative);
std::wstring ImagePathOfWindow(HWND window);
bool SamePath(const std::wstring& a, const std::wstring& b);
bool Contains(const std::vector<std::wstring>& texts, const std::wstring& text);
std::string Narrow(const std::wstring& text);

// The facts a release signs behind its notes, as the release script writes
// them: a NUL, the channel (this build's when empty) and the archive's size.
std::string FactsOf(std::size_t archive_size, const std::string& channel = {});
std::string ThisChannel();

// Every file under a folder (relative name to its bytes), sub-folders included.
using FolderSnapshot = std::map<std::wstring, std::vector<unsigned char>>;
FolderSnapshot SnapshotOf(const std::wstring& folder);
std::vector<std::string> NamesOf(const FolderSnapshot& files);

// The names that come and go in a folder and below it, in the order the
// system reports them: "+name" when a file or folder appears under it (made,
// or renamed to that name), "-name" when one goes (deleted, or renamed away);
// names relative to the folder. A record, so that a step that happened and
// was undone in a moment is still seen.
class FolderChanges {
public:
    explicit FolderChanges(const std::wstring& folder);
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Whether these changes have come, in this order (others may lie between).
    bool WaitFor(const std::vector<std::wstring>& changes,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    // What has come so far, one change a line, for a failure message.
    std::string Text() const;

private:
    void Watch();

    HANDLE fFolder = INVALID_HANDLE_VALUE;
    HANDLE fStop = nullptr;
    mutable std::mutex fLock;
    std::vector<std::wstring> fSeen;
    std::thread fThread;
};

class SelfUpdate : public testing::Test {
public:
    const std::wstring& Folder() const { return fFolder; }

protected:
    void SetUp() override;
    void TearDown() override;

    virtual std::wstring MakeProgramFolder();
    virtual std::wstring ExeName() const { return L"Sombrix.exe"; }
    // The build that is copied into the folder.
    virtual std::wstring SourceExe() const { return BuiltSombrixExe(); }

    // The served version file, signed with the maker's (test-only) key: bytes,
    // a file of the server's release folder with the release script's own
    // signature, or the release's with its archive taken from another path of
    // the server. Unsigned: no signature beside it.
    void Serve(const std::vector<unsigned char>& version_file);
    void ServeUnsigned(const std::vector<unsigned char>& version_file);
    void ServeRelease();
    void ServeReleaseFrom(const std::string& path_prefix);
    void ServeHostile(const std::wstring& version_file_name);
    // An archive made now of these entries, offered as version 9.9.9.9.
    void ServeArchive(const std::wstring& name, const std::vector<testsupport::TestZipEntry>& entries);

    // The main windows of Sombrix processes that run the copy in the folder.
    std::vector<HWND> MainWindowsOfCopy() const;
    std::vector<HWND> WindowsOfCopy(const wchar_t* class_name) const;
    // The processes that run the copy in the folder (the updater among them).
    std::vector<DWORD> ProcessesOfCopy() const;
    // The batch pauses (ping.exe) before it tries a step that failed again:
    // true once two pauses have begun after this call, so that a try of the
    // batch after the call has been refused.
    bool WaitForTheBatchToTryAgain(std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    // The copy, started again with "/a" (its settings window shows).
    HWND WaitForRestartedCopy() const;
    // The update window of the copy once it shows, or null.
    HWND WaitForUpdateWindow(std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    // The update window once its download has begun, or null.
    HWND WaitForDownloadingWindow() const;
    // Checks for the served version on the version page and presses "自動更新".
    void OfferAndStartUpdate(ProgramProcess& sombrix, const std::wstring& offered_version);
    HWND OpenVersionPageAndCheck(ProgramProcess& sombrix, const std::wstring& offered_version);
    HWND WaitForUpdaterBox() const;
    // The failure box, with its text checked, answered; the old copy back.
    void ExpectFailureReportedAndOldProgramBack(const std::wstring& reason = {});
    std::u16string VersionOfCopy() const;
    std::u16string NextVersion() const { return std::u16string(kNextVersion.begin(), kNextVersion.end()); }
    // What an update must never leave behind once the program runs again.
    void ExpectNoLeftovers() const;
    // Whether the folder holds exactly what it held (after the program that
    // runs again has tidied up after the update).
    void ExpectFolderAsBefore(const FolderSnapshot& before) const;

    std::wstring fFolder;
    std::wstring fExe;
    std::vector<unsigned char> fSettings;
};

}  // namespace updatetest
