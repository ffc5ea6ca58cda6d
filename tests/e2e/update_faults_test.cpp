// The self-update under faults injected at each of its steps, as a virus
// scanner, a sync client or a crash would strike them: a file held open by
// another process (until the update has been seen waiting for it, or for
// good), a rename refused, a new program that cannot start, the updater
// killed. Each case first shows that its fault struck. Whatever strikes, the folder ends
// with a Sombrix.exe that starts and runs; where the update said it failed,
// every file of the folder is as it was, byte for byte.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "update_fixture.h"
#include "wine_test_support.h"

namespace {

using namespace updatetest;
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
    // Once "自動更新" has been pressed and the running instance has closed:
    // shows that the fault struck (and lifts it, for one that lasts a while).
    std::function<void(UpdateFaults&)> after_click;
    Outcome outcome;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }
};

// The steps of a case stop at the first that fails: each of them does
// nothing after a fatal failure.
class UpdateFaults : public SelfUpdate, public testing::WithParamInterface<FaultCase> {
public:
    // Holds a file of the folder until Release() or the test's end: at once
    // when it is there (Fail), else once the update has made it (WaitForIt;
    // see WaitUntilHeld).
    void Hold(const std::wstring& relative, HoldMode mode, WhenMissing missing = WhenMissing::Fail) {
        if (HasFatalFailure()) {
            return;
        }
        auto& held = fHolds[relative];
        held = std::make_unique<HeldFiles>(std::vector<std::wstring>{fFolder + relative}, mode, kHoldForever, missing);
        if (missing == WhenMissing::Fail) {
            ASSERT_TRUE(held->Holding()) << Narrow(relative) << ": " << held->Account();
        }
    }
    void WaitUntilHeld(const std::wstring& relative) {
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(fHolds.at(relative)->WaitUntilHolding(std::chrono::seconds(60)))
            << Narrow(relative) << ": " << fHolds.at(relative)->Account();
    }
    // Lets go of a file the update has been seen to wait for.
    void Release(const std::wstring& relative) {
        if (HasFatalFailure()) {
            return;
        }
        HeldFiles& held = *fHolds.at(relative);
        ASSERT_TRUE(held.Release()) << Narrow(relative) << " was let go of before its release: " << held.Account();
    }
    void ExpectTheBatchToTryAgain(const char* step) {
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(WaitForTheBatchToTryAgain()) << "the batch never had to try again: " << step;
    }
    void ExpectTheUpdaterToHaveEnded() {
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(testsupport::WaitUntil([&] { return ProcessesOfCopy().empty(); }, std::chrono::seconds(60)))
            << "the updater still runs";
    }
    void ExpectChanges(const std::vector<std::wstring>& changes, const char* what) {
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(fChanges->WaitFor(changes)) << what << "\n" << fChanges->Text();
    }
    // The server was asked for this path (where it misbehaves on purpose, or
    // what it serves is hostile).
    void ExpectRequested(const std::wstring& path) {
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Contains(testsupport::HttpRequestLog(), L"GET " + path); },
                                           std::chrono::seconds(30)))
            << "never fetched: " << Narrow(path);
    }
    void Write(const std::wstring& relative, const char* text) {
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + relative, {text, text + std::strlen(text)}));
        fWritten.push_back(relative);
    }
    // Ends the updater process as a crash or the task manager would.
    void KillUpdaterOnceDownloading() {
        if (HasFatalFailure()) {
            return;
        }
        HWND updater = WaitForDownloadingWindow();
        ASSERT_NE(updater, nullptr);
        DWORD id = 0;
        ::GetWindowThreadProcessId(updater, &id);
        HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        ASSERT_NE(process, nullptr);
        EXPECT_TRUE(::TerminateProcess(process, 9));
        EXPECT_EQ(::WaitForSingleObject(process, 30000), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(::GetExitCodeProcess(process, &code));
        EXPECT_EQ(code, 9u) << "the updater ended by itself before it could be killed";
        ::CloseHandle(process);
        fKilled = true;
    }

protected:
    void SetUp() override {
        SelfUpdate::SetUp();
        if (!HasFatalFailure()) {
            fChanges = std::make_unique<FolderChanges>(fFolder);
        }
        // Only this test's requests, so that a fetch seen is this update's.
        testsupport::ClearHttpRequestLog();
    }
    void TearDown() override {
        fHolds.clear();
        // A batch of the user's that no update replaced stays where the
        // fixture waits for the update's own to go.
        for (const std::wstring& relative : fWritten) {
            if (relative == L"\\clearn.bat") {
                ::DeleteFileW((fFolder + relative).c_str());
            }
        }
        SelfUpdate::TearDown();
        fChanges.reset();
    }

    std::map<std::wstring, std::unique_ptr<HeldFiles>> fHolds;
    std::unique_ptr<FolderChanges> fChanges;
    std::vector<std::wstring> fWritten;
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
        ASSERT_FALSE(HasFatalFailure());
    }
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, c.version_file.empty() ? kNextVersion : L"9.9.9.9");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(c.after_click) << "a row shows that its fault struck";
    c.after_click(*this);
    ASSERT_FALSE(HasFatalFailure()) << "the fault did not strike as it should";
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
    // What is held for good is still held once the update is over: it was
    // held at every step the update took.
    for (const auto& [relative, held] : fHolds) {
        if (held->ExitCode() == std::nullopt) {
            EXPECT_TRUE(held->Holding()) << Narrow(relative) << ": " << held->Account();
        }
    }
}

const std::wstring kNotice = L"\\docs\\お知らせ.txt";  // a file the release replaces
const std::wstring kExe = L"\\Sombrix.exe";
const std::wstring kNewExe = L"\\Sombrix.exe_";
const std::wstring kOldCopy = L"\\Sombrix.exe.old";
// Unpacked, not moved in yet.
const std::wstring kStagedNewExe = L"~sombrix-update.staging\\new\\Sombrix.exe_";
const std::wstring kStagedNotice = L"~sombrix-update.staging\\new\\docs\\お知らせ.txt";

// The batch's swap as the folder shows it: the new program takes the place
// of the old one, and the old one comes back from its copy.
const std::vector<std::wstring> kPlaced = {L"+Sombrix.exe.old", L"-Sombrix.exe_", L"+Sombrix.exe"};
const std::vector<std::wstring> kPlacedAndPutBack = {L"+Sombrix.exe.old", L"-Sombrix.exe_", L"+Sombrix.exe",
                                                     L"-Sombrix.exe.old", L"+Sombrix.exe"};

INSTANTIATE_TEST_SUITE_P(
    Steps, UpdateFaults,
    testing::Values(
        // The download: the server goes away half-way; the updater is killed.
        FaultCase{"download_cut", L"", "/cut", nullptr,
                  [](UpdateFaults& t) { t.ExpectRequested(L"/cut/release/" + kNextArchive); },
                  Outcome::FailureReported},
        FaultCase{"updater_killed_while_downloading", L"", "/slow", nullptr,
                  [](UpdateFaults& t) {
                      t.ExpectRequested(L"/slow/release/" + kNextArchive);
                      t.KillUpdaterOnceDownloading();
                  },
                  Outcome::OldVersionRuns},
        // Unpacking: a new executable this system cannot run is refused before anything moves.
        FaultCase{"new_executable_is_no_program", L"not-a-program-version.txt", "", nullptr,
                  [](UpdateFaults& t) { t.ExpectRequested(L"/hostile/not-a-program.zip"); },
                  Outcome::FailureReported},
        // The swap: a new executable without a version to read is refused
        // once the batch has been proven, before anything moves.
        FaultCase{"new_executable_without_version", L"headers-only-version.txt", "", nullptr,
                  [](UpdateFaults& t) {
                      t.ExpectRequested(L"/hostile/headers-only.zip");
                      t.ExpectChanges({L"+" + kStagedNewExe, L"+clearn.bat", L"-clearn.bat"},
                                      "the batch was not written and proven for the new executable");
                  },
                  Outcome::FailureReported},
        // Moving the files in: one of them is held for good; the new program,
        // moved in first, goes back out.
        FaultCase{"commit_file_held_for_good", L"", "",
                  [](UpdateFaults& t) {
                      ::CreateDirectoryW((t.Folder() + L"\\docs").c_str(), nullptr);
                      t.Write(kNotice, "the user's notice");
                      t.Hold(kNotice, HoldMode::Read);
                  },
                  [](UpdateFaults& t) {
                      t.ExpectChanges({L"+Sombrix.exe_", L"-Sombrix.exe_", L"+" + kStagedNewExe},
                                      "the new program was not moved in and taken back out");
                  },
                  Outcome::FailureReported},
        // The batch cannot be written over a file of its name held for good,
        // once everything has been unpacked.
        FaultCase{"batch_cannot_be_written", L"", "",
                  [](UpdateFaults& t) {
                      t.Write(L"\\clearn.bat", "rem held");
                      t.Hold(L"\\clearn.bat", HoldMode::Read);
                  },
                  [](UpdateFaults& t) {
                      t.ExpectChanges({L"+" + kStagedNewExe, L"+" + kStagedNotice},
                                      "the update did not get as far as the batch: not everything was unpacked");
                  },
                  Outcome::FailureReported},
        // The copy of the old program: its name held for a while, or for good.
        FaultCase{"old_copy_held_for_a_while", L"", "",
                  [](UpdateFaults& t) {
                      t.Write(kOldCopy, "left by an earlier update");
                      t.Hold(kOldCopy, HoldMode::Read);
                  },
                  [](UpdateFaults& t) {
                      t.ExpectTheBatchToTryAgain("the copy of the old program");
                      t.Release(kOldCopy);
                  },
                  Outcome::NewVersionRuns},
        FaultCase{"old_copy_held_for_good", L"", "",
                  [](UpdateFaults& t) {
                      t.Write(kOldCopy, "left by an earlier update");
                      t.Hold(kOldCopy, HoldMode::Read);
                  },
                  [](UpdateFaults& t) { t.ExpectTheBatchToTryAgain("the copy of the old program"); },
                  Outcome::FailureReported},
        // Placing the new one: it, or the old one it replaces, held by a
        // scanner. The new one is there only once the update has moved it in:
        // the old one is held until then, so that the new one is held before
        // the batch can place it, and only the new one's hold remains when
        // the batch tries again.
        FaultCase{"new_held_for_a_while", L"", "", [](UpdateFaults& t) { t.Hold(kExe, HoldMode::Read); },
                  [](UpdateFaults& t) {
                      t.Hold(kNewExe, HoldMode::Read, WhenMissing::WaitForIt);
                      t.WaitUntilHeld(kNewExe);
                      t.ExpectTheUpdaterToHaveEnded();
                      t.Release(kExe);
                      t.ExpectTheBatchToTryAgain("placing the new program");
                      t.Release(kNewExe);
                  },
                  Outcome::NewVersionRuns},
        FaultCase{"old_held_for_a_while", L"", "", [](UpdateFaults& t) { t.Hold(kExe, HoldMode::Read); },
                  [](UpdateFaults& t) {
                      t.ExpectTheBatchToTryAgain("placing the new program");
                      t.Release(kExe);
                  },
                  Outcome::NewVersionRuns},
        FaultCase{"old_held_for_good", L"", "", [](UpdateFaults& t) { t.Hold(kExe, HoldMode::Read); },
                  [](UpdateFaults& t) { t.ExpectTheBatchToTryAgain("placing the new program"); },
                  Outcome::FailureReported},
        // Starting the new one fails: the old one goes back, at once or once
        // its copy is let go, and puts back what the update moved in. The old
        // one is held until its copy is, so that the copy is held before the
        // new one is placed and fails.
        FaultCase{"new_cannot_start", L"cannot-start-version.txt", "", nullptr,
                  [](UpdateFaults& t) {
                      t.ExpectChanges(kPlacedAndPutBack, "the new program was not placed, or the old one not put back");
                  },
                  Outcome::FailureReported},
        FaultCase{"new_cannot_start_and_old_copy_held_for_a_while", L"cannot-start-version.txt", "",
                  [](UpdateFaults& t) { t.Hold(kExe, HoldMode::Read); },
                  [](UpdateFaults& t) {
                      t.Hold(kOldCopy, HoldMode::Read, WhenMissing::WaitForIt);
                      t.WaitUntilHeld(kOldCopy);
                      t.Release(kExe);
                      t.ExpectChanges(kPlaced, "the new program was not placed");
                      t.ExpectTheBatchToTryAgain("putting the old program back");
                      t.Release(kOldCopy);
                      t.ExpectChanges(kPlacedAndPutBack, "the old program was not put back");
                  },
                  Outcome::FailureReported}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.label; });

}  // namespace
