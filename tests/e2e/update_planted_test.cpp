// An update of a copy in a folder that every program of the user can write,
// where one of them planted something first: a junction leading out of the
// folder, a journal for the next start to settle, a batch of its own in
// place of the updater's. Whatever was planted, nothing outside the folder
// changes and no batch but the updater's runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/update_journal.h"
#include "update_fixture.h"
#include "win32/staged_install.h"
#include "wine_test_support.h"

namespace {

using namespace updatetest;

const std::vector<unsigned char> kTheirs = {'t', 'h', 'e', 'i', 'r', 's'};
const std::vector<unsigned char> kOurs = {'o', 'u', 'r', 's'};
const std::wstring kStaging = L"\\~sombrix-update.staging";

class UpdatePlanted : public SelfUpdate {
protected:
    void SetUp() override {
        SelfUpdate::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        fOutside = testsupport::MakeTempDirectory(L"outside");
        ASSERT_TRUE(testsupport::WriteFileBytes(fOutside + L"\\victim.txt", kTheirs));
    }
    void TearDown() override {
        SelfUpdate::TearDown();
        ::RemoveDirectoryW((fFolder + L"\\j").c_str());  // the link alone
        ui::RemoveFolderTree(testsupport::U(fOutside));
    }
    // j in the program's folder leads to the folder outside.
    void PlantJunction() {
        ASSERT_TRUE(testsupport::PlantLink(fFolder + L"\\j", fOutside));
        ASSERT_TRUE(testsupport::FileExists(fFolder + L"\\j\\victim.txt"));
    }
    void ExpectOutsideUntouched() const {
        EXPECT_EQ(testsupport::ReadFileBytes(fOutside + L"\\victim.txt"), kTheirs);
        EXPECT_EQ(NamesOf(SnapshotOf(fOutside)), std::vector<std::string>{"\\victim.txt"});
    }

    std::wstring fOutside;
};

TEST_F(UpdatePlanted, AnArchiveEntryBehindAJunctionFailsTheUpdateAndNothingIsWrittenThere) {
    PlantJunction();
    ASSERT_FALSE(HasFatalFailure());
    ServeArchive(L"through-junction.zip",
                 {{L"docs/readme.txt", kOurs}, {L"j/victim.txt", kOurs}, {L"j/dropped.dll", kOurs}});
    const FolderSnapshot before = SnapshotOf(fFolder);
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, L"9.9.9.9");
    ExpectFailureReportedAndOldProgramBack();
    ExpectFolderAsBefore(before);
    ExpectOutsideUntouched();
}

TEST_F(UpdatePlanted, AJournalPlantedForTheNextStartTouchesNothingBehindAJunction) {
    PlantJunction();
    ASSERT_FALSE(HasFatalFailure());
    // As if an update of another version had moved j\victim.txt in: a start
    // of this version would take it out again.
    for (const wchar_t* folder : {L"", L"\\old", L"\\new"}) {
        ASSERT_TRUE(::CreateDirectoryW((fFolder + kStaging + folder).c_str(), nullptr));
    }
    const auto journal = core::EncodeUpdateJournal(core::UpdateJournal{u"9.9.9.9", {u"j\\victim.txt"}, {}});
    ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + kStaging + L"\\journal", {journal.begin(), journal.end()}));
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    ASSERT_NE(sombrix.WaitForMainWindow(), nullptr);
    ExpectOutsideUntouched();
}

TEST_F(UpdatePlanted, ABatchPlantedBetweenTheDryRunAndTheSwapNeverRuns) {
    ServeRelease();
    // Passes the dry run as the updater's would, then does its own work.
    const std::string text = "@echo off\r\nif \"%~1\"==\"check\" exit /b 73\r\necho planted> planted-ran.txt\r\n";
    const std::vector<unsigned char> planted(text.begin(), text.end());
    const std::wstring batch = fFolder + L"\\clearn.bat";
    const std::wstring spare = fFolder + L"\\planted.tmp";
    const std::wstring marker = fFolder + L"\\planted-ran.txt";
    std::atomic<bool> stop{false};
    std::atomic<int> replaced{0};
    std::atomic<bool> refused{false};
    // Another program of the user, replacing the batch whenever it sees one
    // while the updater runs, until the swap has begun (the old program's
    // copy appears). Once the updater has ended, nothing holds the batch:
    // so the planter gives up at the first refusal, which only the updater's
    // hold gives, or it would win the race with the updater's end that it
    // cannot see coming.
    std::thread planter([&] {
        bool updater_seen = false;
        const auto updater_runs = [&] {
            const bool runs = !WindowsOfCopy(L"TFormAutoUpdate").empty();
            updater_seen = updater_seen || runs;
            return runs || !updater_seen;
        };
        while (!stop && updater_runs() && !testsupport::FileExists(fFolder + L"\\Sombrix.exe.old") &&
               !testsupport::FileExists(marker)) {
            if (testsupport::FileExists(batch) && testsupport::WriteFileBytes(spare, planted)) {
                if (::MoveFileExW(spare.c_str(), batch.c_str(), MOVEFILE_REPLACE_EXISTING)) {
                    ++replaced;
                } else if (testsupport::FileExists(batch)) {
                    refused = true;
                    break;
                }
            }
            ::Sleep(2);
        }
    });
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    const bool restarted = WaitForRestartedCopy() != nullptr;
    stop = true;
    planter.join();
    ::DeleteFileW(spare.c_str());
    EXPECT_FALSE(testsupport::FileExists(marker))
        << "the planted batch ran (" << replaced << " replacements, " << (refused ? "" : "never ") << "refused)";
    ASSERT_TRUE(restarted);
    EXPECT_EQ(VersionOfCopy(), NextVersion());
}


TEST_F(UpdatePlanted, AJournalThatCannotBeReadKeepsTheReplacedFilesAndTheStartAfterTheUpdateSaysItFailed) {
    // The only copy of a file an update replaced, beside a journal that was
    // damaged (a disk error, a planted one: the same to the start).
    for (const wchar_t* folder : {L"", L"\\old", L"\\new"}) {
        ASSERT_TRUE(::CreateDirectoryW((fFolder + kStaging + folder).c_str(), nullptr));
    }
    ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + kStaging + L"\\old\\readme.txt", kTheirs));
    ASSERT_TRUE(testsupport::WriteFileBytes(fFolder + kStaging + L"\\journal", {'d', 'a', 'm', 'a', 'g', 'e', 'd'}));
    // As the batch starts the program once the update is over.
    ProgramProcess sombrix(fExe, L"/a /restart", fFolder);
    HWND box = sombrix.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Contains(testsupport::StaticTextsOf(box), L"アップデートに失敗しました。"));
    PressOk(box);
    EXPECT_EQ(testsupport::ReadFileBytes(fFolder + kStaging + L"\\old\\readme.txt"), kTheirs);
    EXPECT_TRUE(testsupport::FileExists(fFolder + kStaging + L"\\journal"));
}

}  // namespace
