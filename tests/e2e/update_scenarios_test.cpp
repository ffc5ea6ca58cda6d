// The self-update where users meet it: started twice, the program started
// again while it downloads, an install folder that takes no file, a system
// whose console speaks UTF-8, archives whose names reach the program's own
// files by another spelling, and a program started under another letter case.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "test_zip.h"
#include "update_fixture.h"
#include "wine_test_support.h"

namespace {

using namespace updatetest;
using namespace std::chrono_literals;

class UpdateScenarios : public SelfUpdate {
protected:
    // Presses OK on every box the copy shows (a second start's "終了します。").
    void AnswerBoxes() const {
        for (HWND box : WindowsOfCopy(L"#32770")) {
            if (::IsWindowVisible(box)) {
                PressOk(box);
            }
        }
    }
};

TEST_F(UpdateScenarios, StartedAgainWhileItDownloadsTheNewVersionStillRunsAtTheEnd) {
    ServeReleaseFrom("/slow");
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    ASSERT_NE(WaitForDownloadingWindow(), nullptr);
    // The user starts Sombrix again, impatient, while the update downloads.
    ProgramProcess impatient(fExe, L"", fFolder);
    testsupport::WaitUntil([&] {
        AnswerBoxes();
        return impatient.WaitForExit(100) || !WindowsOfCopy(L"TFormMain_Sombrix").empty();
    });
    HWND restarted = nullptr;
    testsupport::WaitUntil(
        [&] {
            AnswerBoxes();
            const auto windows = MainWindowsOfCopy();
            restarted = windows.size() == 1 && ::IsWindowVisible(windows.front()) && VersionOfCopy() == NextVersion()
                            ? windows.front()
                            : nullptr;
            return restarted != nullptr && WindowsOfCopy(L"TFormAutoUpdate").empty();
        },
        90s);
    ASSERT_NE(restarted, nullptr) << "the new version runs at the end";
    // The impatient start has ended and the batch is done: nothing else can
    // start a copy now.
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            AnswerBoxes();
            return impatient.WaitForExit(0) && !testsupport::FileExists(fFolder + L"\\clearn.bat");
        },
        60s));
    EXPECT_EQ(MainWindowsOfCopy().size(), 1u);
    EXPECT_EQ(VersionOfCopy(), NextVersion());
}

TEST_F(UpdateScenarios, ASecondUpdaterForTheSameFolderEndsQuietlyAndTheFirstFinishes) {
    ServeReleaseFrom("/slow");
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    HWND main = OpenVersionPageAndCheck(sombrix, kNextVersion);
    ASSERT_NE(main, nullptr);
    HWND update = testsupport::FindDescendant(main, L"Button", L"自動更新");
    // A double click: the second one starts nothing.
    ::PostMessageW(update, BM_CLICK, 0, 0);
    ::PostMessageW(update, BM_CLICK, 0, 0);
    ASSERT_TRUE(sombrix.WaitForExit(30000));
    ASSERT_NE(WaitForDownloadingWindow(), nullptr);
    EXPECT_EQ(WindowsOfCopy(L"TFormAutoUpdate").size(), 1u);
    // Started by hand as well: it sees the first one at work and ends, touching nothing.
    ProgramProcess second(fExe, L"/update", fFolder);
    ASSERT_TRUE(second.WaitForExit(10000));
    EXPECT_EQ(second.ExitCode(), 0u);
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), NextVersion());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !testsupport::FileExists(fFolder + L"\\Sombrix.exe.old"); }));
    ExpectNoLeftovers();
}

// A program renamed by its user to a name longer than 8.3 has a short name
// as well, which reaches the same file.
class UpdateOfARenamedProgram : public UpdateScenarios {
protected:
    std::wstring ExeName() const override { return L"Sombrix Shadows.exe"; }
};

TEST_F(UpdateOfARenamedProgram, AnEntryNamingTheProgramByItsShortNameFailsTheUpdateAndChangesNothing) {
    wchar_t short_path[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameW(fExe.c_str(), short_path, MAX_PATH), 0u);
    const std::wstring short_name = std::wstring(short_path).substr(std::wstring(short_path).rfind(L'\\') + 1);
    ASSERT_NE(short_name, ExeName()) << "the system gives no short names";
    ServeArchive(L"short-name.zip",
                 {{L"docs/readme.txt", {'n', 'e', 'w'}}, {short_name, std::vector<unsigned char>(4096, 'x')}});
    const FolderSnapshot before = SnapshotOf(fFolder);

    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, L"9.9.9.9");
    ExpectFailureReportedAndOldProgramBack();
    ExpectFolderAsBefore(before);
}

TEST_F(UpdateScenarios, TheArchivesSettingsFileIsPassedOverAndTheUsersStays) {
    ServeHostile(L"settings-entry-version.txt");
    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, L"9.9.9.9");
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), NextVersion());
    EXPECT_TRUE(testsupport::FileExists(fFolder + L"\\docs\\settings-entry.txt"));
    EXPECT_EQ(testsupport::ReadFileBytes(fFolder + L"\\property.ini"), fSettings);
}

TEST_F(UpdateScenarios, AProgramStartedUnderAnotherLetterCaseTakesItsOwnEntry) {
    ServeRelease();
    const std::wstring lower_case = fFolder + L"\\sombrix.EXE";
    ProgramProcess sombrix(lower_case, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, kNextVersion);
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), NextVersion());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !testsupport::FileExists(fFolder + L"\\Sombrix.exe.old"); }));
    ExpectNoLeftovers();
}

// A console whose code page is UTF-8 (the "worldwide language support"
// option). Wine gives it to a process whose locale has no ANSI code page, and
// takes the locale from the Unix environment the process started with: this
// test runs as a ctest entry of its own, under a Hindi UTF-8 locale, which
// sets SOMBRIX_EXPECT_UTF8_CONSOLE. The program's name is one that no ANSI
// code page but UTF-8 can spell.
class UpdateWithUtf8Console : public SelfUpdate {
protected:
    std::wstring MakeProgramFolder() override {
        const std::wstring base = testsupport::MakeTempDirectory(L"utf8");
        const std::wstring folder = base + L"\\影 ツール (x86) & Co";
        return ::CreateDirectoryW(folder.c_str(), nullptr) ? folder : std::wstring();
    }
    std::wstring ExeName() const override { return L"Sombrix 한국어 ελληνικά.exe"; }
    void SetUp() override {
        if (::GetEnvironmentVariableW(L"SOMBRIX_EXPECT_UTF8_CONSOLE", nullptr, 0) == 0) {
            GTEST_SKIP() << "runs as the ctest entry e2e_utf8_console, under a UTF-8 locale";
        }
        ASSERT_EQ(::GetOEMCP(), static_cast<UINT>(CP_UTF8)) << "the locale gave no UTF-8 console";
        SelfUpdate::SetUp();
    }
};

TEST_F(UpdateWithUtf8Console, TheBatchIsWrittenInUtf8AndSwapsAProgramWhoseNameOnlyUtf8CanSpell) {
    const auto next = testsupport::ReadFileBytes(testsupport::WindowsPathFromUnixPath(SOMBRIX_NEXT_EXE_UNIX_PATH));
    ASSERT_FALSE(next.empty());
    ServeArchive(L"utf8-name.zip", {{ExeName(), next}});

    ProgramProcess sombrix(fExe, L"/a", fFolder);
    OfferAndStartUpdate(sombrix, L"9.9.9.9");
    ASSERT_NE(WaitForRestartedCopy(), nullptr);
    EXPECT_EQ(VersionOfCopy(), NextVersion());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !testsupport::FileExists(fExe + L".old"); }));
    EXPECT_FALSE(testsupport::FileExists(fExe + L"_"));
    EXPECT_FALSE(testsupport::FileExists(fFolder + L"\\clearn.bat"));
}

}  // namespace
