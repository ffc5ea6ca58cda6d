// The file holder that the update's fault tests rely on: another process
// holds files (and folders) the way a virus scanner or a sync client does,
// and lets go exactly when told.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_holder_status.h"
#include "win32/staged_install.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;
using testsupport::HeldFiles;
using testsupport::HoldMode;
using testsupport::U;

// Shares everything with other handles, so this open adds no sharing conflict of its own and a
// refusal for an existing file comes from the holder. The backup flag is what lets CreateFileW
// open a folder as well.
bool CanOpen(const std::wstring& path, DWORD access) {
    HANDLE file = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

// Renames and then renames back, so the checks that follow still find the path under its own name.
bool Moves(const std::wstring& path) {
    if (!::MoveFileW(path.c_str(), (path + L".moved").c_str())) {
        return false;
    }
    ::MoveFileW((path + L".moved").c_str(), path.c_str());
    return true;
}

class FileHolderTest : public testing::Test {
protected:
    void SetUp() override {
        fFolder = testsupport::MakeTempDirectory(L"hold");
        fFile = fFolder + L"\\Sombrix.exe";
        // Spaces, brackets and Japanese characters check that such a path reaches the holding
        // process intact.
        fOther = fFolder + L"\\お知らせ (1).txt";
        fSubfolder = fFolder + L"\\docs";
        ASSERT_TRUE(testsupport::WriteFileBytes(fFile, {'M', 'Z'}));
        ASSERT_TRUE(testsupport::WriteFileBytes(fOther, {'t'}));
        ASSERT_TRUE(::CreateDirectoryW(fSubfolder.c_str(), nullptr));
    }
    // Runs after the test body, whose local HeldFiles are gone by then, so no hold of theirs
    // stands in the way of the removal.
    void TearDown() override { ui::RemoveFolderTree(U(fFolder)); }

    std::wstring fFolder;
    std::wstring fFile;
    std::wstring fOther;
    std::wstring fSubfolder;
};

struct ModeCase {
    const char* label;
    HoldMode mode;
    // The one result that differs between the modes; writing, moving and deleting are refused in
    // both.
    bool others_may_read;
    // Lets the test framework print the label in place of the raw bytes of the struct.
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.label; }
};

class FileHolderModes : public FileHolderTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(FileHolderModes, OthersDoOnlyWhatTheModeAllowsUntilTheRelease) {
    HeldFiles held({fFile, fOther, fSubfolder}, GetParam().mode);
    ASSERT_TRUE(held.Holding()) << held.Account();
    for (const auto& file : {fFile, fOther}) {
        SCOPED_TRACE(testing::Message() << "file " << testing::PrintToString(file));
        EXPECT_EQ(CanOpen(file, GENERIC_READ), GetParam().others_may_read);
        EXPECT_FALSE(CanOpen(file, GENERIC_WRITE));
        EXPECT_FALSE(Moves(file));
        EXPECT_FALSE(::DeleteFileW(file.c_str()));
    }
    EXPECT_FALSE(Moves(fSubfolder));

    EXPECT_TRUE(held.Release()) << held.Account();
    EXPECT_FALSE(held.Holding());
    EXPECT_TRUE(Moves(fFile));
    EXPECT_TRUE(Moves(fSubfolder));
    EXPECT_TRUE(::DeleteFileW(fOther.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Table, FileHolderModes,
                         testing::Values(ModeCase{"ReadSharing", HoldMode::Read, true},
                                         ModeCase{"NoSharing", HoldMode::None, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileHolderTest, ATimedHoldEndsByItself) {
    HeldFiles held({fFile}, HoldMode::None, 1500ms);
    ASSERT_TRUE(held.Holding()) << held.Account();
    EXPECT_FALSE(::DeleteFileW(fFile.c_str()));
    EXPECT_TRUE(held.WaitForEnd(10s)) << held.Account();
    EXPECT_TRUE(::DeleteFileW(fFile.c_str()));
}

TEST_F(FileHolderTest, AMissingFileFailsAtOnceUnlessItIsWaitedFor) {
    const std::wstring later = fFolder + L"\\Sombrix.exe_";
    {
        HeldFiles held({fFile, later}, HoldMode::Read);
        EXPECT_FALSE(held.Holding());
        EXPECT_EQ(held.ExitCode(), testsupport::kHolderGaveUp) << held.Account();
        EXPECT_NE(held.Account().find("Sombrix.exe_"), std::string::npos) << held.Account();
    }
    HeldFiles held({later}, HoldMode::Read, testsupport::kHoldForever, testsupport::WhenMissing::WaitForIt);
    EXPECT_TRUE(held.WaitForAFailedTry()) << held.Account();
    // Made the way the update writes a file: open without sharing while the
    // bytes go in, so the holder can only take it once it is complete.
    HANDLE writer = ::CreateFileW(later.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(held.WaitForAFailedTry()) << "taken while it was being written: " << held.Account();
    ::CloseHandle(writer);
    EXPECT_TRUE(held.WaitUntilHolding()) << held.Account();
    EXPECT_FALSE(::DeleteFileW(later.c_str()));
    EXPECT_TRUE(held.Release()) << held.Account();
}

TEST_F(FileHolderTest, AHoldThatNeverTookSaysSoWhenReleased) {
    HeldFiles held({fFolder + L"\\never.txt"}, HoldMode::Read, testsupport::kHoldForever,
                   testsupport::WhenMissing::WaitForIt);
    ASSERT_TRUE(held.WaitForAFailedTry()) << held.Account();
    EXPECT_FALSE(held.Release());
    EXPECT_EQ(held.ExitCode(), testsupport::kHolderReleased);
    EXPECT_NE(held.Account().find("never.txt"), std::string::npos) << held.Account();
}

}  // namespace
