// The self-update end to end: a copy of this build of Sombrix in a program folder
// of its own finds a release on the tests' web server, updates itself through
// its version page and starts again. Whatever goes wrong on the way (a
// damaged or tampered archive, a server that stalls, a file held open, the
// window closed half-way) leaves the folder as it was and the old program
// running.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "update_fixture.h"
#include "win32/process.h"
#include "win32/staged_install.h"
#include "wine_test_support.h"

namespace {

using namespace updatetest;

TEST_F(SelfUpdate, TheServedReleaseReplacesTheProgramWhichStartsAgainAsTheNewVersion) {
    // As the release script packed and signed it.
    ServeRelease();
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

TEST_F(SelfUpdate, ANewExecutableHeldForGoodIsReportedAndTheFolderIsAsItWasAfterTheNextStart) {
    ServeRelease();
    const FolderSnapshot before = SnapshotOf(fFolder);
    // Held as a scanner would hold it: readable, not deletable or renamable.
    // The program itself is held as well until the new one is, so that the
    // new one is held before the batch can place it.
    testsupport::HeldFiles program({fExe}, testsupport::HoldMode::Read);
    ASSERT_TRUE(program.Holding()) << program.Account();
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    ASSERT_FALSE(HasFatalFailure());
    {
        testsupport::HeldFiles held({fExe + L"_"}, testsupport::HoldMode::Read, testsupport::kHoldForever,
                                    testsupport::WhenMissing::WaitForIt);
        ASSERT_TRUE(held.WaitUntilHolding(std::chrono::seconds(60))) << held.Account();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return ProcessesOfCopy().empty(); }, std::chrono::seconds(60)))
            << "the updater still runs";
        ASSERT_TRUE(program.Release()) << program.Account();
        ASSERT_TRUE(WaitForTheBatchToTryAgain()) << "the batch never had to try again to place the new program";
        // The batch gives up and starts the old program, which says so.
        ExpectFailureReportedAndOldProgramBack();
        EXPECT_TRUE(held.Release()) << "let go of before the old program was back: " << held.Account();
    }
    // What it could not put back while the file was held goes at the next start, without a word.
    for (HWND main : MainWindowsOfCopy()) {
        ::PostMessageW(main, WM_CLOSE, 0, 0);
    }
    ASSERT_TRUE(testsupport::WaitUntil([&] { return MainWindowsOfCopy().empty(); }));
    ProgramProcess again(fExe, L"/a", fFolder);
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_TRUE(WindowsOfCopy(L"#32770").empty());
    ExpectFolderAsBefore(before);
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
    // The program that runs again removes the stale one: from then on
    // nothing can swap it in.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !testsupport::FileExists(fExe + L"_"); }));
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
        // Done with the check's result (it answers): the button is as the check left it.
        ASSERT_TRUE(AnswersMessages(main));
        EXPECT_FALSE(::IsWindowEnabled(testsupport::FindDescendant(main, L"Button", L"自動更新")));
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        ASSERT_TRUE(sombrix.WaitForExit());
    }
    // Asked directly, the updater refuses it too: it reads the same signed
    // file, and what its command line names counts for nothing.
    testsupport::ClearHttpRequestLog();
    const std::wstring digest(64, L'0');
    ProgramProcess updater(fExe, L"/update \"" + testsupport::HttpURL(L"/hostile/property.ini") + L"\" " + digest,
                           fFolder);
    ExpectFailureReportedAndOldProgramBack();
    for (const std::wstring& request : testsupport::HttpRequestLog()) {
        EXPECT_EQ(request.find(L"/hostile/property.ini"), std::wstring::npos) << Narrow(request);
    }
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
    HWND updater = WaitForDownloadingWindow();
    ASSERT_NE(updater, nullptr);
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
