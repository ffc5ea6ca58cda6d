// The batch that swaps in a new executable, run for real by the command
// interpreter: proven by its dry run first, in folders and under file names
// that the interpreter would split or expand if they were not handled, and
// with the new file held open so it cannot be placed.
#include "sombrix/update_swap.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "win32/code_page.h"
#include "win32/process.h"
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
    // Writes the batch, proves it by its dry run (which changes nothing) and starts it.
    void WriteCheckAndStart(sombrix::UpdateSwap& swap) const {
        ASSERT_TRUE(swap.Write());
        const ui::KernelHandle check = swap.StartCheck();
        ASSERT_TRUE(check);
        ASSERT_EQ(::WaitForSingleObject(check.Get(), 30000), WAIT_OBJECT_0);
        const auto code = ui::ExitCodeOf(check);
        ASSERT_TRUE(code.has_value());
        EXPECT_TRUE(sombrix::UpdateSwap::CheckPassed(*code)) << *code;
        EXPECT_TRUE(EndsWith(testsupport::ReadFileBytes(fExe), "OLD"));
        EXPECT_FALSE(testsupport::FileExists(fExe + L".started")) << "the dry run starts nothing";
        ASSERT_TRUE(swap.Start());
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

TEST_P(UpdateSwap, TheNewProgramTakesThePlaceAndStartsAsARestart) {
    std::optional<sombrix::UpdateSwap> swap(std::in_place, U(fExe));
    WriteCheckAndStart(*swap);
    swap.reset();  // the updater ends: the batch is free to remove itself
    ASSERT_TRUE(WaitForBatchEnd());
    EXPECT_TRUE(EndsWith(testsupport::ReadFileBytes(fExe), "NEW"));
    EXPECT_EQ(StartedCommandLine(), L"\"" + fExe + L"\" /a /restart");
    EXPECT_FALSE(testsupport::FileExists(fExe + L"_"));
    // The old copy stays for the new program to remove once it runs.
    EXPECT_TRUE(EndsWith(testsupport::ReadFileBytes(fExe + L".old"), "OLD"));
}

TEST_P(UpdateSwap, ANewFileThatCannotBePlacedLeavesTheOldOneInPlaceAndStarted) {
    // Held as a scanner would hold it: readable, not renamable.
    HANDLE held =
        ::CreateFileW((fExe + L"_").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::optional<sombrix::UpdateSwap> swap(std::in_place, U(fExe));
    WriteCheckAndStart(*swap);
    swap.reset();
    const bool ended = WaitForBatchEnd();
    ::CloseHandle(held);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(EndsWith(testsupport::ReadFileBytes(fExe), "OLD"));
    EXPECT_EQ(StartedCommandLine(), L"\"" + fExe + L"\" /a /restart");
}

TEST_P(UpdateSwap, NobodyCanReplaceTheBatchBetweenItsDryRunAndTheSwap) {
    std::optional<sombrix::UpdateSwap> swap(std::in_place, U(fExe));
    ASSERT_TRUE(swap->Write());
    const std::wstring batch = fFolder + L"\\clearn.bat";
    const std::vector<unsigned char> written = testsupport::ReadFileBytes(batch);
    ASSERT_FALSE(written.empty());
    // What another program of the user would try, each refused while the updater holds it.
    const std::wstring planted = fFolder + L"\\planted.bat";
    ASSERT_TRUE(testsupport::WriteFileBytes(planted, {'e', 'c', 'h', 'o', '\r', '\n'}));
    EXPECT_FALSE(testsupport::WriteFileBytes(batch, {'r', 'e', 'm'}));
    EXPECT_FALSE(::MoveFileExW(planted.c_str(), batch.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(::MoveFileExW(batch.c_str(), (batch + L".moved").c_str(), 0));
    EXPECT_FALSE(::DeleteFileW(batch.c_str()));
    EXPECT_EQ(testsupport::ReadFileBytes(batch), written);
    // The interpreter still reads it: the dry run passes and the swap runs.
    const ui::KernelHandle check = swap->StartCheck();
    ASSERT_TRUE(check);
    ASSERT_EQ(::WaitForSingleObject(check.Get(), 30000), WAIT_OBJECT_0);
    EXPECT_TRUE(sombrix::UpdateSwap::CheckPassed(ui::ExitCodeOf(check).value_or(0)));
    ASSERT_TRUE(swap->Start());
    EXPECT_FALSE(::MoveFileExW(planted.c_str(), batch.c_str(), MOVEFILE_REPLACE_EXISTING)) << "held past the start";
    swap.reset();
    ASSERT_TRUE(WaitForBatchEnd());
    EXPECT_TRUE(EndsWith(testsupport::ReadFileBytes(fExe), "NEW"));
}

TEST_P(UpdateSwap, ABatchNamePlantedAsALinkIsReplacedNotFollowed) {
    const std::wstring outside = testsupport::MakeTempDirectory(L"swap-outside");
    ASSERT_TRUE(testsupport::WriteFileBytes(outside + L"\\startup.bat", {'o', 'k'}));
    ASSERT_TRUE(testsupport::PlantLink(fFolder + L"\\clearn.bat", outside + L"\\startup.bat"));
    {
        sombrix::UpdateSwap swap(U(fExe));
        EXPECT_TRUE(swap.Write());
    }
    EXPECT_EQ(testsupport::ReadFileBytes(outside + L"\\startup.bat"), (std::vector<unsigned char>{'o', 'k'}));
    EXPECT_FALSE(testsupport::FileExists(fFolder + L"\\clearn.bat")) << "a batch not started goes";
    ui::RemoveFolderTree(U(outside));
}

INSTANTIATE_TEST_SUITE_P(Names, UpdateSwap,
                         testing::Values(SwapCase{"plain", L"Sombrix", L"Sombrix.exe"},
                                         SwapCase{"program_files_x86", L"Program Files (x86)", L"Sombrix.exe"},
                                         SwapCase{"awkward_folder", L"Kestrane & Co (影) ^ 100% !x! @", L"Sombrix.exe"},
                                         SwapCase{"awkward_name", L"Tools", L"S (影) 100%PATH% ^&! @.exe"}),
                         [](const testing::TestParamInfo<SwapCase>& info) { return info.param.label; });

// Each code page with the flags it accepts: UTF-8 (the "worldwide language
// support" option) refuses the no-best-fit flag that the others need.
struct CodePageCase {
    const char* label;
    unsigned code_page;
    std::u16string name;
    bool spellable;
    friend void PrintTo(const CodePageCase& c, std::ostream* os) { *os << c.label; }
};

class ConsoleCodePages : public testing::TestWithParam<CodePageCase> {};

TEST_P(ConsoleCodePages, ANameIsSpelledExactlyOrNotAtAll) {
    const CodePageCase& c = GetParam();
    const auto bytes = ui::EncodeExactly(c.name, c.code_page);
    ASSERT_EQ(bytes.has_value(), c.spellable);
    if (bytes) {
        const int size =
            ::MultiByteToWideChar(c.code_page, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(bytes->data()),
                                  static_cast<int>(bytes->size()), nullptr, 0);
        std::wstring back(static_cast<size_t>(size), L'\0');
        ::MultiByteToWideChar(c.code_page, 0, reinterpret_cast<const char*>(bytes->data()),
                              static_cast<int>(bytes->size()), back.data(), size);
        EXPECT_EQ(U(back), c.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, ConsoleCodePages,
                         testing::Values(CodePageCase{"utf8_japanese", 65001, u"影 ツール (x86).exe", true},
                                         CodePageCase{"utf8_any_script", 65001, u"café 한국어 ελληνικά.exe", true},
                                         CodePageCase{"utf8_lone_surrogate", 65001,
                                                      std::u16string(u"a") + char16_t(0xD800) + u".exe", false},
                                         CodePageCase{"shift_jis_japanese", 932, u"影 ツール (x86).exe", true},
                                         CodePageCase{"shift_jis_no_e_acute", 932, u"café.exe", false},
                                         CodePageCase{"shift_jis_no_hangul", 932, u"한국어.exe", false},
                                         CodePageCase{"western_e_acute", 1252, u"café.exe", true},
                                         CodePageCase{"western_no_best_fit_for_alpha", 1252, u"α.exe", false},
                                         CodePageCase{"western_no_japanese", 1252, u"影.exe", false}),
                         [](const testing::TestParamInfo<CodePageCase>& info) { return info.param.label; });

TEST(UpdateSwapNames, ANameTheConsoleCannotSpellGetsNoBatch) {
    // The program then gets no batch at all, not one that renames another file.
    const std::wstring folder = testsupport::MakeTempDirectory(L"swap-name");
    const std::wstring exe = folder + L"\\한국어.exe";
    ASSERT_TRUE(testsupport::WriteFileBytes(exe, {'M', 'Z'}));
    if (ui::ConsoleCodePage() == 932) {
        sombrix::UpdateSwap swap(U(exe));
        EXPECT_FALSE(swap.Write());
        EXPECT_FALSE(testsupport::FileExists(folder + L"\\clearn.bat"));
    }
    ui::RemoveFolderTree(U(folder));
}

}  // namespace
