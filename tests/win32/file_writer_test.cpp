#include "win32/file_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "wine_test_support.h"

namespace {

const std::vector<unsigned char> kOldBytes = {'o', 'l', 'd', '\r', '\n'};

using testsupport::U;

class FileWriter : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"writer"); }

    std::wstring Target() const { return fDirectory + L"\\target.bin"; }
    // Must match the name the writer picks, or the checks that it is gone would pass for nothing.
    // The tests that abandon a write therefore first see it exist.
    std::wstring Temporary() const { return Target() + L".part"; }

    std::wstring fDirectory;
};

TEST_F(FileWriter, CommitPutsEveryPieceInPlaceOfTheOldFile) {
    ASSERT_TRUE(testsupport::WriteFileBytes(Target(), kOldBytes));
    // A zero byte in the middle shows that lengths are counted and the content is not treated as a
    // string.
    const std::vector<std::uint8_t> first = {'n', 'e', 'w'}, second = {'\0', 0xFF, 'x'};
    ui::ReplacingFileWriter writer(U(Target()));
    ASSERT_TRUE(writer.Write(first));
    ASSERT_TRUE(writer.Write(second));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(writer.Error(), 0u);
    EXPECT_EQ(testsupport::ReadFileBytes(Target()), (std::vector<unsigned char>{'n', 'e', 'w', '\0', 0xFF, 'x'}));
    EXPECT_FALSE(testsupport::FileExists(Temporary()));
}

TEST_F(FileWriter, WriterDroppedWithoutCommitLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(testsupport::WriteFileBytes(Target(), kOldBytes));
    {
        ui::ReplacingFileWriter writer(U(Target()));
        ASSERT_TRUE(writer.Write(std::vector<std::uint8_t>(100000, 'n')));
        ASSERT_TRUE(testsupport::FileExists(Temporary()));  // the name the writer really uses
    }
    EXPECT_FALSE(testsupport::FileExists(Temporary()));
    EXPECT_EQ(testsupport::ReadFileBytes(Target()), kOldBytes);
}

// A scanner or another program that has the old file open for a moment
// delays the save; one that keeps it fails it, and the old file stays.
TEST_F(FileWriter, CommitWaitsForAMomentaryHolderOfTheOldFileAndFailsOnlyOnAPersistentOne) {
    ASSERT_TRUE(testsupport::WriteFileBytes(Target(), kOldBytes));
    const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
    {
        const testsupport::HeldFiles scanner({Target()}, testsupport::HoldMode::Read, std::chrono::milliseconds(400));
        ui::ReplacingFileWriter writer(U(Target()));
        ASSERT_TRUE(writer.Write(bytes));
        ASSERT_TRUE(scanner.Holding()) << "the old file was let go before the commit";
        EXPECT_TRUE(writer.Commit()) << writer.Error();
        EXPECT_EQ(testsupport::ReadFileBytes(Target()), (std::vector<unsigned char>{'n', 'e', 'w'}));
    }
    {
        const testsupport::HeldFiles reader({Target()}, testsupport::HoldMode::Read);
        ui::ReplacingFileWriter writer(U(Target()));
        ASSERT_TRUE(writer.Write(std::vector<std::uint8_t>{'x'}));
        ASSERT_TRUE(reader.Holding());
        EXPECT_FALSE(writer.Commit());
        EXPECT_NE(writer.Error(), 0u);
        ASSERT_TRUE(reader.Holding()) << "the holder let go: the failure shows nothing";
    }
    EXPECT_EQ(testsupport::ReadFileBytes(Target()), (std::vector<unsigned char>{'n', 'e', 'w'}));
    EXPECT_FALSE(testsupport::FileExists(Temporary()));
}

// The child process of a death test runs the test body again, so this one
// works in a folder whose name both processes know.
TEST(FileWriterDeathTest, ProcessKilledMidWriteLeavesTheOldFileAndNoTemporary) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"writer_killed_mid_write";
    const std::wstring target = folder + L"\\target.bin", temporary = target + L".part";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::DeleteFileW(temporary.c_str());
    // The child runs this too before it reaches the writer, so both processes start from the same
    // old file and no leftover temporary.
    ASSERT_TRUE(testsupport::WriteFileBytes(target, kOldBytes));

    // Differs from the 1 used when the temporary is absent, so the exit code tells the parent that
    // the kill really came in the middle of a write.
    constexpr int kKilledWithTemporaryPresent = 3;
    EXPECT_EXIT(
        {
            ui::ReplacingFileWriter writer(U(target));
            writer.Write(std::vector<std::uint8_t>(100000, 'n'));
            // Ends the way a kill does: no destructor runs.
            ::TerminateProcess(::GetCurrentProcess(),
                               testsupport::FileExists(temporary) ? kKilledWithTemporaryPresent : 1);
        },
        testing::ExitedWithCode(kKilledWithTemporaryPresent), "");
    // No destructor ran in the child, so the temporary's removal cannot depend on the writer's own
    // clean-up code.
    EXPECT_FALSE(testsupport::FileExists(temporary));
    EXPECT_EQ(testsupport::ReadFileBytes(target), kOldBytes);
}

}  // namespace
