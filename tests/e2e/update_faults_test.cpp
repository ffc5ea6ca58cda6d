// The self-update under faults injected at each of its steps, as a virus
// scanner, a sync client or a crash would strike them: a file held open by
// another process (for a while, or for good), a rename refused, a new program
// that cannot start, the updater killed. Whatever strikes, the folder ends
// with a Sombrix.exe that starts and runs; where the update said it failed,
// every file of the folder is as it was, byte for byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "update_fixture.h"
#include "wine_test_support.h"

namespace {

using namespace updatetest;
using namespace std::chrono_literals;
using testsupport::HeldFiles;
using testsupport::HoldMode;
using testsupport::kHoldForever;
using testsupport::WhenMissing;

// What the user finds once the update is over.
enum class Outcome {
    NewVersionRuns,  // updated, nothing left behind
    // "アップデートに失敗しました。" from the updater, or from the old program
    // that the batch started again once the swap gave up; the old program
    // runs, the folder as it was.
    FailureReported,
    OldVersionRuns,  // cut off before anything moved: the old program runs, the folder as it was
};

class UpdateFaults;

struct FaultCase {
    const char* label;
    // The version file offered: empty for the release, else one of the hostile folder's.
    std::wstring version_file;
    std::string release_path_prefix;  // the release's archive from another path of the server
    // Before the folder is looked at and the update started (files the user
    // or an earlier run left, holds that are already there).
    std::function<void(UpdateFaults&)> before;
    // Once "自動更新" has been pressed and the running instance has closed.
    std::function<void(UpdateFaults&)> after_click;
    Outcome outcome;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }
};

class UpdateFaults : public SelfUpdate, public testing::WithParamInterface<FaultCase> {
public:
    void Hold(const std::wstring& relative, HoldMode mode, std::chrono::milliseconds duration,
              WhenMissing missing = WhenMissing::Fail) {
        fHolds.push_back(
            std::make_unique<HeldFiles>(std::vector<std::wstring>{fFolder + relative}, mode, duration, missing));
        if (missing == WhenMissing::Fail) {
            ASSERT_TRUE(fHolds.back()->Holding()) << Narrow(relative);
        }
    }
    void Write(const std::wstring& relative, const char* text) {
        ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + relative, {text, text + std::strlen(text)}));
    }
    // Ends the updater process as a crash or the task manager would.
    void KillUpdaterOnceDownloading() {
        HWND updater = WaitForDownloadingWindow();
        ASSERT_NE(updater, nullptr);
        DWORD id = 0;
        ::GetWindowThreadProcessId(updater, &id);
        HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        ASSERT_NE(process, nullptr);
        ::TerminateProcess(process, 9);
        ::WaitForSingleObject(process, 10000);
        ::CloseHandle(process);
        fKilled = true;
    }

protected:
    void TearDown() override {
        fHolds.clear();
        SelfUpdate::TearDown();
    }

    std::vector<std::unique_ptr<HeldFiles>> fHolds;
    bool fKilled = false;
};

TEST_P(UpdateFaults, TheFolderKeepsAProgramThatRunsAndAReportedFailureChangesNoFile) {
    const FaultCase& c = GetParam();
    if (!c.release_path_prefix.empty()) {
        ServeReleaseFrom(c.release_path_prefix);
    } else if (!c.version_file.empty()) {
        ServeHostile(c.version_file);
    } else {
        ServeRelease();
    }
    if (c.before) {
        c.before(*this);
    }
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, c.version_file.empty() ? kNextVersion : L"9.9.9.9");
    if (c.after_click) {
        c.after_click(*this);
    }
    std::optional<ProgramProcess> started_by_the_user;
    if (fKilled) {
        // Nothing starts it again: the user does, and it runs as it was.
        started_by_the_user.emplace(fExe, L"/a", fFolder);
    }

    switch (c.outcome) {
        case Outcome::NewVersionRuns:
            ASSERT_NE(WaitForRestartedCopy(), nullptr);
            EXPECT_EQ(VersionOfCopy(), NextVersion());
            EXPECT_TRUE(testsupport::WaitUntil([&] {
                return !testsupport::FileExists(fFolder + L"\\clearn.bat") &&
                       !testsupport::FileExists(fFolder + L"\\Sombrix.exe.old");
            }));
            ExpectNoLeftovers();
            break;
        case Outcome::FailureReported:
            ExpectFailureReportedAndOldProgramBack();
            ExpectFolderAsBefore(before);
            break;
        case Outcome::OldVersionRuns:
            ASSERT_NE(WaitForRestartedCopy(), nullptr);
            EXPECT_TRUE(WindowsOfCopy(L"#32770").empty()) << "nothing was reported";
            EXPECT_EQ(VersionOfCopy(), kOwnVersion);
            ExpectFolderAsBefore(before);
            break;
    }
}

const std::wstring kNotice = L"\\docs\\お知らせ.txt";  // a file the release replaces

INSTANTIATE_TEST_SUITE_P(
    Steps, UpdateFaults,
    testing::Values(
        // The download: the server goes away half-way; the updater is killed.
        FaultCase{"download_cut", L"", "/cut", nullptr, nullptr, Outcome::FailureReported},
        FaultCase{"updater_killed_while_downloading", L"", "/slow", nullptr,
                  [](UpdateFaults& t) { t.KillUpdaterOnceDownloading(); }, Outcome::OldVersionRuns},
        // Unpacking: a new executable this system cannot run is refused before anything moves.
        FaultCase{"new_executable_is_no_program", L"not-a-program-version.txt", "", nullptr, nullptr,
                  Outcome::FailureReported},
        // Moving the files in: one of them is held for good; the others go back.
        FaultCase{"commit_file_held_for_good", L"", "",
                  [](UpdateFaults& t) {
                      ::CreateDirectoryW((t.Folder() + L"\\docs").c_str(), nullptr);
                      t.Write(kNotice, "the user's notice");
                      t.Hold(kNotice, HoldMode::Read, kHoldForever);
                  },
                  nullptr, Outcome::FailureReported},
        // The batch cannot be written over a file of its name held for good.
        FaultCase{"batch_cannot_be_written", L"", "",
                  [](UpdateFaults& t) {
                      t.Write(L"\\clearn.bat", "rem held");
                      t.Hold(L"\\clearn.bat", HoldMode::Read, kHoldForever);
                  },
                  nullptr, Outcome::FailureReported},
        // The copy of the old program: its name held for a while, or for good.
        FaultCase{"old_copy_held_for_a_while", L"", "",
                  [](UpdateFaults& t) {
                      t.Write(L"\\Sombrix.exe.old", "left by an earlier update");
                      t.Hold(L"\\Sombrix.exe.old", HoldMode::Read, 8s);
                  },
                  nullptr, Outcome::NewVersionRuns},
        FaultCase{"old_copy_held_for_good", L"", "",
                  [](UpdateFaults& t) {
                      t.Write(L"\\Sombrix.exe.old", "left by an earlier update");
                      t.Hold(L"\\Sombrix.exe.old", HoldMode::Read, kHoldForever);
                  },
                  nullptr, Outcome::FailureReported},
        // Placing the new one: it, or the old one it replaces, held by a scanner.
        FaultCase{"new_held_for_a_while", L"", "", nullptr,
                  [](UpdateFaults& t) { t.Hold(L"\\Sombrix.exe_", HoldMode::Read, 5s, WhenMissing::WaitForIt); },
                  Outcome::NewVersionRuns},
        FaultCase{"old_held_for_a_while", L"", "", nullptr,
                  [](UpdateFaults& t) { t.Hold(L"\\Sombrix.exe", HoldMode::Read, 6s); }, Outcome::NewVersionRuns},
        FaultCase{"old_held_for_good", L"", "", nullptr,
                  [](UpdateFaults& t) { t.Hold(L"\\Sombrix.exe", HoldMode::Read, kHoldForever); },
                  Outcome::FailureReported},
        // Starting the new one fails: the old one goes back, at once or once
        // its copy is let go, and puts back what the update moved in.
        FaultCase{"new_cannot_start", L"cannot-start-version.txt", "", nullptr, nullptr, Outcome::FailureReported},
        FaultCase{"new_cannot_start_and_old_copy_held_for_a_while", L"cannot-start-version.txt", "", nullptr,
                  [](UpdateFaults& t) { t.Hold(L"\\Sombrix.exe.old", HoldMode::Read, 6s, WhenMissing::WaitForIt); },
                  Outcome::FailureReported}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.label; });

}  // namespace
