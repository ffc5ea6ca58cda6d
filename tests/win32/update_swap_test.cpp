// The batch that swaps in a new executable, run for real by the command
// interpreter: in folders and under file names that the interpreter would
// split or expand if they were not handled, and with the new file held open
// so it cannot be placed.
#include "sombrix/update_swap.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "win32/code_page.h"
#include "win32/staged_install.h"
#include "wine_test_support.h"

namespace {

using testsupport::U;

std::vector<unsigned char> WithMark(std::vector<unsigned char> program, const char* mark) {
    program.insert(program.end(), mark, mark + std::char_traits<char>::length(mark));  // overlay: still runs
    return program;
}

bool EndsWith(const std::vector<unsigned char>& bytes, const char* mark) {
    const size_t n = std::char_traits<char>::length(mark);
    return bytes.size() >= n && std::equal(bytes.end() - static_cast<ptrdiff_t>(n), bytes.end(), mark);
}

struct SwapCase {
    const char* label;
    std::wstring folder;  // under the temporary folder
    std::wstring exe;     // the program's file name
    friend void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.label; }
};

class UpdateSwap : public testing::TestWithParam<SwapCase> {
protected:
    void SetUp() override {
        fBase = testsupport::MakeTempDirectory(L"swap");
        fFolder = fBase + L"\\" + GetParam().folder;
        ASSERT_TRUE(::CreateDirectoryW(fFolder.c_str(), nullptr));
        fExe = fFolder + L"\\" + GetParam().exe;
        const auto probe = testsupport::ReadFileBytes(testsupport::WindowsPathFromUnixPath(START_PROBE_UNIX_PATH));
        ASSERT_FALSE(probe.empty());
        ASSERT_TRUE(testsupport::WriteFileBytes(fExe, WithMark(probe, "OLD")));
        ASSERT_TRUE(testsupport::WriteFileBytes(fExe + L"_", WithMark(probe, "NEW")));
    }
    void TearDown() override { ui::RemoveFolderTree(U(fBase)); }

    // The batch removes itself last.
    bool WaitForBatchEnd() const {
        return testsupport::WaitUntil([&] { return !testsupport::FileExists(fFolder + L"\\clearn.bat"); },
                                      std::chrono::seconds(60));
    }
    std::wstring StartedCommandLine() const {
        std::wstring line;
        testsupport::WaitUntil([&] {
            const auto bytes = testsupport::ReadFileBytes(fExe + L".started");
            line.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
            return !line.empty();
        });
        return line;
    }

    std::wstring fBase;
    std::wstring fFolder;
    std::wstring fExe;
};

TEST_P(UpdateSwap, TheNewProgramTakesThePlaceAndStartsWithA) {
    ASSERT_TRUE(sombrix::StartUpdateSwap(U(fExe)));
    ASSERT_TRUE(WaitForBatchEnd());
    EXPECT_TRUE(EndsWith(testsupport::ReadFileBytes(fExe), "NEW"));
    EXPECT_EQ(StartedCommandLine(), L"\"" + fExe + L"\" /a");
    EXPECT_FALSE(testsupport::FileExists(fExe + L"_"));
    EXPECT_FALSE(testsupport::FileExists(fExe + L".old"));
}

TEST_P(UpdateSwap, ANewFileThatCannotBePlacedLeavesTheOldOneInPlaceAndStarted) {
    // Held as a scanner would hold it: readable, not renamable.
    HANDLE held =
        ::CreateFileW((fExe + L"_").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(sombrix::StartUpdateSwap(U(fExe)));
    const bool ended = WaitForBatchEnd();
    ::CloseHandle(held);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(EndsWith(testsupport::ReadFileBytes(fExe), "OLD"));
    EXPECT_EQ(StartedCommandLine(), L"\"" + fExe + L"\" /a");
    EXPECT_FALSE(testsupport::FileExists(fExe + L".old"));
}

INSTANTIATE_TEST_SUITE_P(Names, UpdateSwap,
                         testing::Values(SwapCase{"plain", L"Sombrix", L"Sombrix.exe"},
                                         SwapCase{"program_files_x86", L"Program Files (x86)", L"Sombrix.exe"},
                                         SwapCase{"awkward_folder", L"Kestrane & Co (影) ^ 100% !x! @", L"Sombrix.exe"},
                                         SwapCase{"awkward_name", L"Tools", L"S (影) 100%PATH% ^&! @.exe"}),
                         [](const testing::TestParamInfo<SwapCase>& info) { return info.param.label; });

TEST(UpdateSwapNames, ANameTheConsoleCannotSpellGetsNoBatch) {
    constexpr unsigned kShiftJis = 932;
    EXPECT_TRUE(ui::EncodeExactly(u"影 ツール (x86).exe", kShiftJis).has_value());
    EXPECT_FALSE(ui::EncodeExactly(u"café.exe", kShiftJis).has_value()) << "no é in Shift_JIS";
    EXPECT_FALSE(ui::EncodeExactly(u"한국어.exe", kShiftJis).has_value());

    // The program then gets no batch at all, not one that renames another file.
    const std::wstring folder = testsupport::MakeTempDirectory(L"swap-name");
    const std::wstring exe = folder + L"\\한국어.exe";
    ASSERT_TRUE(testsupport::WriteFileBytes(exe, {'M', 'Z'}));
    if (ui::ConsoleCodePage() == kShiftJis) {
        EXPECT_FALSE(sombrix::StartUpdateSwap(U(exe)));
        EXPECT_FALSE(testsupport::FileExists(folder + L"\\clearn.bat"));
    }
    ui::RemoveFolderTree(U(folder));
}

}  // namespace
