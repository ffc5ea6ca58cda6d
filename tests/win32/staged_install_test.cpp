// Files unpacked into a staging folder reach their folder all together or not
// at all.
#include "win32/staged_install.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/file_io.h"
#include "wine_test_support.h"

namespace {

using testsupport::U;
std::vector<unsigned char> Bytes(const char* text) {
    return {text, text + std::char_traits<char>::length(text)};
}

class StagedInstallTest : public testing::Test {
protected:
    void SetUp() override {
        fRoot = testsupport::MakeTempDirectory(L"staged");
        ASSERT_TRUE(testsupport::WriteFileBytes(fRoot + L"\\readme.txt", Bytes("old readme")));
        ASSERT_TRUE(testsupport::WriteFileBytes(fRoot + L"\\tool.dll", Bytes("old tool")));
    }
    void TearDown() override { ui::RemoveFolderTree(U(fRoot)); }

    // Stages each file with its text.
    void Stage(ui::StagedInstall& install, const std::vector<std::pair<std::wstring, const char*>>& files) {
        for (const auto& [relative, text] : files) {
            const std::u16string staged = install.StageFile(U(relative));
            ASSERT_FALSE(staged.empty());
            ASSERT_EQ(ui::WriteWholeFile(staged, Bytes(text)), 0u);
        }
    }
    bool Exists(const std::wstring& relative) const {
        return ::GetFileAttributesW((fRoot + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::wstring fRoot;
};

TEST_F(StagedInstallTest, CommitPlacesEveryFileAndFolderAndLeavesNoStaging) {
    {
        ui::StagedInstall install(U(fRoot), u"~staging");
        ASSERT_TRUE(install.Ready());
        Stage(install, {{L"readme.txt", "new readme"}, {L"docs\\guide\\intro.txt", "intro"}});
        install.AddFolder(u"empty\\");
        ASSERT_TRUE(install.Commit());
    }
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\readme.txt"), Bytes("new readme"));
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\docs\\guide\\intro.txt"), Bytes("intro"));
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\tool.dll"), Bytes("old tool"));
    EXPECT_TRUE(Exists(L"\\empty"));
    EXPECT_FALSE(Exists(L"\\~staging"));
}

TEST_F(StagedInstallTest, AFileInUseUndoesEverythingBeforeIt) {
    // tool.dll is held open without delete sharing: it can be neither moved
    // aside nor replaced.
    HANDLE held = ::CreateFileW((fRoot + L"\\tool.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        ui::StagedInstall install(U(fRoot), u"~staging");
        Stage(install, {{L"readme.txt", "new readme"}, {L"new\\sub\\file.txt", "new"}, {L"tool.dll", "new tool"}});
        EXPECT_FALSE(install.Commit());
    }
    ::CloseHandle(held);
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\readme.txt"), Bytes("old readme"));
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\tool.dll"), Bytes("old tool"));
    EXPECT_FALSE(Exists(L"\\new")) << "folders made for the update go again";
    EXPECT_FALSE(Exists(L"\\~staging"));
}

TEST_F(StagedInstallTest, WhatAnEarlierRunLeftInStagingIsGoneAndNeverInstalled) {
    ASSERT_TRUE(::CreateDirectoryW((fRoot + L"\\~staging").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((fRoot + L"\\~staging\\new").c_str(), nullptr));
    ASSERT_TRUE(testsupport::WriteFileBytes(fRoot + L"\\~staging\\new\\stale.txt", Bytes("stale")));
    {
        ui::StagedInstall install(U(fRoot), u"~staging");
        ASSERT_TRUE(install.Ready());
        Stage(install, {{L"readme.txt", "new readme"}});
        ASSERT_TRUE(install.Commit());
    }
    EXPECT_FALSE(Exists(L"\\stale.txt"));
    EXPECT_FALSE(Exists(L"\\~staging"));
}

// An update handed on to the program's next start: the journal says what was
// moved in, and the start keeps it (it is the new version) or puts it all back.
class HandedOnUpdate : public StagedInstallTest {
protected:
    static std::function<std::u16string()> VersionOf(const char16_t* version) {
        return [version] { return std::u16string(version); };
    }
    // Commits readme.txt (replacing the old one) and docs\new\intro.txt (in
    // folders that did not exist), journalled for version new_version, and
    // hands the staging folder on.
    void CommitAndHandOn(std::u16string_view new_version) {
        ui::StagedInstall install(U(fRoot), u"~staging");
        ASSERT_TRUE(install.Ready());
        Stage(install, {{L"readme.txt", "new readme"}, {L"docs\\new\\intro.txt", "intro"}});
        ASSERT_TRUE(install.WriteJournal(new_version));
        ASSERT_TRUE(install.Commit());
        install.HandOn();
    }
    void ExpectAsBefore() const {
        EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\readme.txt"), Bytes("old readme"));
        EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\tool.dll"), Bytes("old tool"));
        EXPECT_FALSE(Exists(L"\\docs")) << "the folders the update made go too";
        EXPECT_FALSE(Exists(L"\\~staging"));
    }
};

TEST_F(HandedOnUpdate, TheNewVersionKeepsEverythingAndTheReplacedFilesGo) {
    CommitAndHandOn(u"2.0.0.0");
    EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"2.0.0.0")), ui::StagedUpdateEnd::Done);
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\readme.txt"), Bytes("new readme"));
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\docs\\new\\intro.txt"), Bytes("intro"));
    EXPECT_FALSE(Exists(L"\\~staging"));
}

TEST_F(HandedOnUpdate, TheOldVersionPutsEverythingBack) {
    CommitAndHandOn(u"2.0.0.0");
    EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"1.0.0.0")), ui::StagedUpdateEnd::Undone);
    ExpectAsBefore();
}

TEST_F(HandedOnUpdate, AnUpdateWithoutANewVersionIsAlwaysPutBack) {
    CommitAndHandOn(u"");  // cut off before it could finish itself
    EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"")), ui::StagedUpdateEnd::Undone);
    ExpectAsBefore();
}

TEST_F(HandedOnUpdate, AFileHeldOpenIsPutBackAtALaterStartAndNoUpdateStagesMeanwhile) {
    CommitAndHandOn(u"2.0.0.0");
    {
        testsupport::HeldFiles held({fRoot + L"\\readme.txt"}, testsupport::HoldMode::Read);
        ASSERT_TRUE(held.Holding()) << held.Account();
        EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"1.0.0.0")), ui::StagedUpdateEnd::Unfinished);
        EXPECT_TRUE(Exists(L"\\~staging")) << "kept for the next start";
        ui::StagedInstall another(U(fRoot), u"~staging");
        EXPECT_FALSE(another.Ready()) << "an update that is not settled is never overwritten";
        EXPECT_TRUE(held.Release()) << "let go of while the update was settled: " << held.Account();
    }
    EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"1.0.0.0")), ui::StagedUpdateEnd::Undone);
    ExpectAsBefore();
}

TEST_F(HandedOnUpdate, StagingWithoutAJournalMovedNothingAndGoes) {
    {
        ui::StagedInstall install(U(fRoot), u"~staging");
        Stage(install, {{L"readme.txt", "new readme"}});
        install.HandOn();  // cut off before the journal
    }
    EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"1.0.0.0")), ui::StagedUpdateEnd::None);
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\readme.txt"), Bytes("old readme"));
    EXPECT_FALSE(Exists(L"\\~staging"));
}

}  // namespace
