// Files unpacked into a staging folder reach their folder all together or not
// at all.
#include "win32/staged_install.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/update_journal.h"
#include "win32/file_io.h"
#include "wine_test_support.h"

namespace {

using testsupport::U;
// The length stops before the terminating zero, so the files hold just the visible characters.
std::vector<unsigned char> Bytes(const char* text) {
    return {text, text + std::char_traits<char>::length(text)};
}

class StagedInstallTest : public testing::Test {
protected:
    // Every test starts from the same two files: readme.txt is the one that updates replace, and
    // tool.dll is the one that must survive or block them. A failed ASSERT here skips the test
    // body, but TearDown still removes the folder.
    void SetUp() override {
        fRoot = testsupport::MakeTempDirectory(L"staged");
        ASSERT_TRUE(testsupport::WriteFileBytes(fRoot + L"\\readme.txt", Bytes("old readme")));
        ASSERT_TRUE(testsupport::WriteFileBytes(fRoot + L"\\tool.dll", Bytes("old tool")));
    }
    void TearDown() override { ui::RemoveFolderTree(U(fRoot)); }

    // Stages each file with its text.
    void Stage(ui::StagedInstall& install, const std::vector<std::pair<std::wstring, const char*>>& files) {
        // An ASSERT in a helper returns from the helper alone: the test goes on, though it is
        // already marked as failed. An empty path means that staging failed, and WriteWholeFile
        // reports success as 0.
        for (const auto& [relative, text] : files) {
            const std::u16string staged = install.StageFile(U(relative));
            ASSERT_FALSE(staged.empty());
            ASSERT_EQ(ui::WriteWholeFile(staged, Bytes(text)), 0u);
        }
    }
    // The path must begin with a backslash, since fRoot has none at its end. Files and folders
    // both count as existing.
    bool Exists(const std::wstring& relative) const {
        return ::GetFileAttributesW((fRoot + relative).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::wstring fRoot;
};

TEST_F(StagedInstallTest, CommitPlacesEveryFileAndFolderAndLeavesNoStaging) {
    {
        // The inner block destroys install before the checks below, so they see the folder as it
        // is after the destructor's cleanup as well.
        ui::StagedInstall install(U(fRoot), u"~staging");
        ASSERT_TRUE(install.Ready());
        // Neither docs nor docs\guide exists yet, so the commit has to make both levels for
        // intro.txt.
        Stage(install, {{L"readme.txt", "new readme"}, {L"docs\\guide\\intro.txt", "intro"}});
        // No staged file lies in this folder, so it would not come into being as some file's
        // parent.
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
    // The handle stays open until install is gone, so the undoing has to work while tool.dll is
    // still held.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        ui::StagedInstall install(U(fRoot), u"~staging");
        // The blocked file is staged last: a replaced file and a new one in new folders come
        // before it, which gives the rollback both kinds of change to take back.
        Stage(install, {{L"readme.txt", "new readme"}, {L"new\\sub\\file.txt", "new"}, {L"tool.dll", "new tool"}});
        EXPECT_FALSE(install.Commit());
    }
    ::CloseHandle(held);
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\readme.txt"), Bytes("old readme"));
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\tool.dll"), Bytes("old tool"));
    // Checking the upper folder is enough, because new\sub could not exist without it.
    EXPECT_FALSE(Exists(L"\\new")) << "folders made for the update go again";
    EXPECT_FALSE(Exists(L"\\~staging"));
}

TEST_F(StagedInstallTest, WhatAnEarlierRunLeftInStagingIsGoneAndNeverInstalled) {
    ASSERT_TRUE(::CreateDirectoryW((fRoot + L"\\~staging").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((fRoot + L"\\~staging\\new").c_str(), nullptr));
    // The leftover lies in the staging folder's own new subfolder. Had it been installed along
    // with the fresh files, it would turn up as stale.txt in the root, which is where the check
    // below looks.
    ASSERT_TRUE(testsupport::WriteFileBytes(fRoot + L"\\~staging\\new\\stale.txt", Bytes("stale")));
    {
        ui::StagedInstall install(U(fRoot), u"~staging");
        // Leftovers without a journal do not stop a new update; an unsettled one with a journal
        // does, as the test with the held file shows.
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
    // The lambda keeps only the pointer, so the text must outlive the returned function; the
    // string literals passed here do.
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
        // The journal is written before the commit, so a run cut off midway would still leave a
        // record of what to put back.
        ASSERT_TRUE(install.WriteJournal(new_version));
        ASSERT_TRUE(install.Commit());
        // Without this call the destructor would clear the staging folder, as the plain commit
        // test shows, and the next start would have nothing to settle.
        install.HandOn();
    }
    // tool.dll was never staged, so its check guards against a rollback that touches files the
    // update had nothing to do with.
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
    // With no journal there is nothing to undo, so the result is None and not Undone, even though
    // the staging folder is cleared.
    EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"1.0.0.0")), ui::StagedUpdateEnd::None);
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\readme.txt"), Bytes("old readme"));
    EXPECT_FALSE(Exists(L"\\~staging"));
}

TEST_F(HandedOnUpdate, AJournalThatCannotBeReadKeepsTheReplacedFiles) {
    CommitAndHandOn(u"2.0.0.0");
    ASSERT_TRUE(testsupport::WriteFileBytes(fRoot + L"\\~staging\\journal", Bytes("damaged")));
    EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"1.0.0.0")), ui::StagedUpdateEnd::Unreadable);
    // The old readme has no other copy than the one the update kept aside.
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\~staging\\old\\readme.txt"), Bytes("old readme"));
    EXPECT_TRUE(core::UpdateDidNotTake(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"1.0.0.0"))))
        << "the start after the update says it failed";
    ui::StagedInstall another(U(fRoot), u"~staging");
    EXPECT_FALSE(another.Ready()) << "nor does a new update clear it away";
}

// The SIDs that may appear in the staging folder's access list: this
// process's user and owner, and the system.
std::vector<std::wstring> OwnSids() {
    std::vector<std::wstring> sids = {L"S-1-5-18"};
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return sids;
    }
    for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
        unsigned char buffer[512];
        DWORD size = 0;
        if (::GetTokenInformation(token, kind, buffer, sizeof buffer, &size)) {
            PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid
                                         : reinterpret_cast<TOKEN_OWNER*>(buffer)->Owner;
            wchar_t* text = nullptr;
            if (::ConvertSidToStringSidW(sid, &text)) {
                sids.emplace_back(text);
                ::LocalFree(text);
            }
        }
    }
    ::CloseHandle(token);
    return sids;
}

// Who the folder's access list lets in, as the system reads it back.
std::vector<std::wstring> GrantedSids(const std::wstring& folder) {
    std::vector<std::wstring> granted;
    HANDLE handle = ::CreateFileW(folder.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (handle == INVALID_HANDLE_VALUE || ::GetSecurityInfo(handle, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                                            nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        granted.emplace_back(L"(unreadable)");
    } else if (!dacl) {
        granted.emplace_back(L"(no access list: everyone)");
    } else {
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            ACE_HEADER* header = nullptr;
            if (::GetAce(dacl, i, reinterpret_cast<void**>(&header)) && header->AceType == ACCESS_ALLOWED_ACE_TYPE) {
                wchar_t* text = nullptr;
                if (::ConvertSidToStringSidW(&reinterpret_cast<ACCESS_ALLOWED_ACE*>(header)->SidStart, &text)) {
                    granted.emplace_back(text);
                    ::LocalFree(text);
                }
            }
        }
    }
    if (descriptor) {
        ::LocalFree(descriptor);
    }
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
    }
    return granted;
}

TEST_F(StagedInstallTest, TheStagingFolderLetsInOnlyItsOwnerAndTheSystem) {
    ui::StagedInstall install(U(fRoot), u"~staging");
    ASSERT_TRUE(install.Ready());
    const std::vector<std::wstring> own = OwnSids();
    for (const std::wstring& folder : {fRoot + L"\\~staging", fRoot + L"\\~staging\\new"}) {
        const std::vector<std::wstring> granted = GrantedSids(folder);
        EXPECT_FALSE(granted.empty()) << "an empty list would let nobody in, the updater neither";
        for (const std::wstring& sid : granted) {
            EXPECT_NE(std::find(own.begin(), own.end(), sid), own.end())
                << testing::PrintToString(U(folder)) << " lets in " << testing::PrintToString(U(sid));
        }
    }
}

// What someone planted under the staging name before the update.
struct PlantedCase {
    const char* label;
    bool link;  // a link to a folder outside; otherwise a file
    friend void PrintTo(const PlantedCase& c, std::ostream* os) { *os << c.label; }
};

class PlantedStaging : public StagedInstallTest, public testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedStaging, IsRemovedWithoutFollowingItOrRefusedAndNothingIsStagedThrough) {
    const std::wstring outside = testsupport::MakeTempDirectory(L"outside");
    ASSERT_TRUE(testsupport::WriteFileBytes(outside + L"\\victim.txt", Bytes("theirs")));
    if (GetParam().link) {
        ASSERT_TRUE(testsupport::PlantLink(fRoot + L"\\~staging", outside));
    } else {
        ASSERT_TRUE(testsupport::WriteFileBytes(fRoot + L"\\~staging", Bytes("planted")));
    }
    {
        ui::StagedInstall install(U(fRoot), u"~staging");
        // Windows removes a junction like an empty folder; Wine cannot remove
        // its links at all, and then the update is refused.
        if (install.Ready()) {
            const DWORD attributes = ::GetFileAttributesW((fRoot + L"\\~staging").c_str());
            EXPECT_EQ(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
                      DWORD{FILE_ATTRIBUTE_DIRECTORY});
            Stage(install, {{L"readme.txt", "new readme"}});
            ASSERT_TRUE(install.Commit());
            EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\readme.txt"), Bytes("new readme"));
        } else {
            EXPECT_TRUE(GetParam().link) << "a planted file is always removed";
            EXPECT_TRUE(install.StageFile(u"readme.txt").empty());
            EXPECT_FALSE(install.Commit());
        }
    }
    EXPECT_EQ(testsupport::ReadFileBytes(outside + L"\\victim.txt"), Bytes("theirs"));
    EXPECT_FALSE(testsupport::FileExists(outside + L"\\new"));
    EXPECT_FALSE(testsupport::FileExists(outside + L"\\old"));
    EXPECT_FALSE(testsupport::FileExists(outside + L"\\journal"));
    ::RemoveDirectoryW((fRoot + L"\\~staging").c_str());
    ui::RemoveFolderTree(U(outside));
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantedStaging,
                         testing::Values(PlantedCase{"a_file", false}, PlantedCase{"a_link_to_a_folder_outside", true}),
                         [](const testing::TestParamInfo<PlantedCase>& info) { return info.param.label; });

// A junction planted in the program's folder: j leads to a folder outside.
class PlantedJunction : public HandedOnUpdate {
protected:
    void SetUp() override {
        HandedOnUpdate::SetUp();
        fOutside = testsupport::MakeTempDirectory(L"outside");
        ASSERT_TRUE(testsupport::WriteFileBytes(fOutside + L"\\victim.txt", Bytes("theirs")));
        ASSERT_TRUE(testsupport::PlantLink(fRoot + L"\\j", fOutside));
        ASSERT_NE(::GetFileAttributesW((fRoot + L"\\j\\victim.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    }
    void TearDown() override {
        ::RemoveDirectoryW((fRoot + L"\\j").c_str());
        ui::RemoveFolderTree(U(fOutside));
        HandedOnUpdate::TearDown();
    }
    // A journal as a program of the user could plant it, with the staging
    // folder it would name.
    void PlantJournal(const core::UpdateJournal& journal) {
        ASSERT_TRUE(::CreateDirectoryW((fRoot + L"\\~staging").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW((fRoot + L"\\~staging\\old").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW((fRoot + L"\\~staging\\new").c_str(), nullptr));
        const auto bytes = core::EncodeUpdateJournal(journal);
        ASSERT_TRUE(testsupport::WriteFileBytes(fRoot + L"\\~staging\\journal", {bytes.begin(), bytes.end()}));
    }
    std::wstring fOutside;
};

TEST_F(PlantedJunction, AnUpdateNeverWritesThroughIt) {
    {
        ui::StagedInstall install(U(fRoot), u"~staging");
        ASSERT_TRUE(install.Ready());
        Stage(install, {{L"readme.txt", "new readme"}, {L"j\\victim.txt", "ours"}, {L"j\\dropped.dll", "ours"}});
        EXPECT_FALSE(install.Commit()) << "the update reports the target it refused";
    }
    EXPECT_EQ(testsupport::ReadFileBytes(fOutside + L"\\victim.txt"), Bytes("theirs"));
    EXPECT_FALSE(testsupport::FileExists(fOutside + L"\\dropped.dll"));
    EXPECT_EQ(testsupport::ReadFileBytes(fRoot + L"\\readme.txt"), Bytes("old readme")) << "all or nothing";
}

TEST_F(PlantedJunction, SettlingAPlantedJournalTouchesNothingBehindIt) {
    // Undone (the running version is another), the journal says victim.txt
    // was moved in with nothing before it: settling would delete it.
    PlantJournal(core::UpdateJournal{u"9.9.9.9", {u"j\\victim.txt"}, {u"j"}});
    EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"1.0.0.0")), ui::StagedUpdateEnd::Unfinished);
    EXPECT_EQ(testsupport::ReadFileBytes(fOutside + L"\\victim.txt"), Bytes("theirs"));
    EXPECT_EQ(::GetFileAttributesW((fRoot + L"\\j").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT,
              DWORD{FILE_ATTRIBUTE_REPARSE_POINT});
}

TEST_F(PlantedJunction, SettlingNeverPutsBackAFileFromBehindIt) {
    // The old copy "kept" in the staging folder is a link to the outside folder.
    PlantJournal(core::UpdateJournal{u"9.9.9.9", {u"victim.txt"}, {}});
    ASSERT_TRUE(::RemoveDirectoryW((fRoot + L"\\~staging\\old").c_str()));
    ASSERT_TRUE(testsupport::PlantLink(fRoot + L"\\~staging\\old", fOutside));
    EXPECT_EQ(ui::SettleStagedUpdate(U(fRoot), u"~staging", VersionOf(u"1.0.0.0")), ui::StagedUpdateEnd::Unfinished);
    EXPECT_EQ(testsupport::ReadFileBytes(fOutside + L"\\victim.txt"), Bytes("theirs"));
    EXPECT_FALSE(Exists(L"\\victim.txt"));
    ::RemoveDirectoryW((fRoot + L"\\~staging\\old").c_str());
}

}  // namespace
