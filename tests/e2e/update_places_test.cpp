// The self-update wherever the program lives: at a drive's root, on a network
// share (where the command interpreter cannot stand), in a folder the user
// may not write (where it says why, and its window answers throughout).
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "update_fixture.h"
#include "win32/staged_install.h"
#include "wine_test_support.h"

namespace {

using namespace updatetest;
using namespace std::chrono_literals;

// A folder emptied of whatever an earlier test left.
std::wstring Emptied(const std::wstring& folder) {
    // Deletes the entries one by one and keeps the folder itself, since a drive's root cannot be
    // removed.
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") {
                ui::RemoveFolderTree(testsupport::U(folder + L"\\" + name));
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    // The backslash matters for a drive: "R:" alone means the current directory on R, "R:\" its
    // root. If the folder is not there, the empty result makes SetUp fail at its first check.
    return ::GetFileAttributesW((folder + L"\\").c_str()) != INVALID_FILE_ATTRIBUTES ? folder : std::wstring();
}

class SelfUpdateAtADriveRoot : public SelfUpdate {
protected:
    // Without a trailing backslash, because the fixture adds one before each name: fExe becomes
    // "R:\Sombrix.exe".
    std::wstring MakeProgramFolder() override { return Emptied(L"R:"); }
};

TEST_F(SelfUpdateAtADriveRoot, SwapsTheProgramAndStartsItAgain) {
    ServeRelease();
    // The working folder is spelled out, as fFolder is only "R:" here and would not name the root.
    ProgramProcess sombrix(fExe, L"/a", L"R:\\");
    OfferAndStartUpdate(sombrix, kNextVersion);
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), NextVersion());
    // The old copy can outlast the appearance of the new window, and ExpectNoLeftovers does not
    // wait.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !testsupport::FileExists(L"R:\\Sombrix.exe.old"); }));
    ExpectNoLeftovers();
}

class SelfUpdateOnAShare : public SelfUpdate {
protected:
    std::wstring MakeProgramFolder() override {
        // The spaces, parentheses and ampersand have a meaning to the command interpreter when
        // unquoted, and one character lies outside ASCII.
        const std::wstring folder = L"\\\\localhost\\sombrix-share\\Sombrix (影) & Co";
        ui::RemoveFolderTree(testsupport::U(folder));
        // Creating a folder that exists fails, so one that could not be removed above stops the
        // test in SetUp and its old files are not used.
        return ::CreateDirectoryW(folder.c_str(), nullptr) ? folder : std::wstring();
    }
};

TEST_F(SelfUpdateOnAShare, SwapsTheProgramAndStartsItAgain) {
    ServeRelease();
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), NextVersion());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !testsupport::FileExists(fFolder + L"\\Sombrix.exe.old"); }));
    ExpectNoLeftovers();
    EXPECT_EQ(testsupport::ReadFileBytes(fFolder + L"\\property.ini"), fSettings);
}

// Installed under "Program Files (x86)" and run without administrator rights:
// the folder takes no file (a read-only mount here).
class SelfUpdateInAProtectedFolder : public SelfUpdate {
protected:
    void SetUp() override {
        std::string why;
        fFolder = testsupport::ReadOnlyProgramFolder(&why);
        // The run must have one: without it this install would go untested.
        ASSERT_FALSE(fFolder.empty()) << "no folder that refuses files here: " << why;
        fExe = fFolder + L"\\Sombrix.exe";
    }
};

TEST_F(SelfUpdateInAProtectedFolder, SaysTheFolderCannotBeWrittenAndTheProgramRunsAsItWas) {
    ServeRelease();
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    ExpectFailureReportedAndOldProgramBack(
        L"プログラムのフォルダーに書き込めません。「管理者権限で実行する」にチェックを入れて、もう一度お試しください"
        L"。");
    EXPECT_EQ(SnapshotOf(fFolder), before);
}

// The main thread of the copy's running instance, frozen or thawed.
void SetFrozen(DWORD process_id, bool frozen) {
    // A thread snapshot covers the whole system whatever process id is passed, hence the
    // comparison with the owner below.
    HANDLE threads = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(threads, &entry); more; more = ::Thread32Next(threads, &entry)) {
        if (entry.th32OwnerProcessID == process_id) {
            if (HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
                // Applies to each thread of the process that can be opened, not just the main one.
                // Suspensions are counted, so every freeze needs one thaw to match.
                frozen ? ::SuspendThread(thread) : ::ResumeThread(thread);
                ::CloseHandle(thread);
            }
        }
    }
    ::CloseHandle(threads);
}

// A hidden window of the running instance's class in this process: an
// updater that looks for the instance and finds it still there asks every
// such window to close, once. That it asked this one shows that it looked
// after the window came.
class InstanceStandIn {
public:
    InstanceStandIn() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kSombrixMainWindowClass;
        ::RegisterClassW(&wc);  // the first stand-in registers the class
        fWindow = ::CreateWindowExW(0, kSombrixMainWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    wc.hInstance, nullptr);
        ::SetWindowLongPtrW(fWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&fAskedToClose));
    }
    ~InstanceStandIn() { ::DestroyWindow(fWindow); }
    InstanceStandIn(const InstanceStandIn&) = delete;
    InstanceStandIn& operator=(const InstanceStandIn&) = delete;

    bool WaitUntilAskedToClose() const {
        return fWindow && testsupport::WaitUntil([&] { return fAskedToClose; }, std::chrono::seconds(30));
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_CLOSE) {
            if (auto* asked = reinterpret_cast<bool*>(::GetWindowLongPtrW(window, GWLP_USERDATA))) {
                *asked = true;
            }
            return 0;  // a stand-in stays
        }
        return ::DefWindowProcW(window, message, wparam, lparam);
    }

    HWND fWindow = nullptr;
    bool fAskedToClose = false;
};

TEST_F(SelfUpdate, TheUpdateWindowShowsAndAnswersWhileTheRunningInstanceHangs) {
    ServeRelease();
    ProgramProcess running(fExe, L"", fFolder);
    ASSERT_NE(running.WaitForMainWindow(), nullptr);
    SetFrozen(running.Id(), true);  // hung: it takes no close request
    FolderChanges changes(fFolder);
    ProgramProcess updater(fExe, L"/update", fFolder);

    const auto started = std::chrono::steady_clock::now();
    HWND window = WaitForUpdateWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "the window shows without waiting for the instance";
    // Ready: everything unpacked, the download gone. From then on only the
    // instance's end is missing, and the updater looks for it again and
    // again, answering all the while.
    ASSERT_TRUE(changes.WaitFor({L"+~sombrix-update.staging\\new\\docs\\お知らせ.txt", L"-~sombrix-update.download"}))
        << changes.Text();
    for (int look = 0; look < 2; ++look) {
        InstanceStandIn stand_in;
        EXPECT_TRUE(stand_in.WaitUntilAskedToClose()) << "the updater did not look for the instance again";
        EXPECT_TRUE(AnswersMessages(window)) << "it answers";
    }
    EXPECT_EQ(VersionOfCopy(), kOwnVersion) << "nothing changes while the instance runs";

    SetFrozen(running.Id(), false);  // it ends, and the update goes on
    EXPECT_TRUE(running.WaitForExit(30000));
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), NextVersion());
}

}  // namespace
