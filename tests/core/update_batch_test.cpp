#include "core/update_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace core {
namespace {

constexpr char16_t kSystem[] = u"C:\\Windows\\system32";

std::vector<std::u16string> LinesOf(const std::u16string& text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line ends with CR LF too";
    return lines;
}

// The index of the one line equal to line; fails the test when there is not exactly one.
size_t IndexOf(const std::vector<std::u16string>& lines, const std::u16string& line) {
    EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << std::string(line.begin(), line.end());
    return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

struct NameCase {
    const char* label;
    std::u16string name;    // the executable's file name
    std::u16string quoted;  // how the batch must spell it
};

class UpdateBatchNames : public testing::TestWithParam<NameCase> {};

// Whatever the name holds, each step names the right file, as one quoted
// argument with "%" doubled, and the steps come in the order that keeps a
// program in the folder.
TEST_P(UpdateBatchNames, EveryStepNamesTheFileAsOneQuotedArgument) {
    const NameCase& c = GetParam();
    const std::u16string n = c.quoted;
    const std::u16string new_n = n.substr(0, n.size() - 1) + u"_\"";
    const std::u16string old_n = n.substr(0, n.size() - 1) + u".old\"";
    const auto lines = LinesOf(UpdateBatchText(c.name, kSystem));

    const size_t aside = IndexOf(lines, u"ren " + n + u" " + old_n + u" >nul 2>&1");
    const size_t placed = IndexOf(lines, u"ren " + new_n + u" " + n + u" >nul 2>&1");
    const size_t restore = IndexOf(lines, u"ren " + old_n + u" " + n + u" >nul 2>&1");
    const size_t drop_new = IndexOf(lines, u"del /f " + new_n + u" >nul 2>&1");
    const size_t start = IndexOf(lines, u"start \"\" " + n + u" /a");
    const size_t tidy = IndexOf(lines, u"del /f " + old_n + u" >nul 2>&1");
    EXPECT_LT(aside, placed);
    EXPECT_LT(placed, restore);
    EXPECT_LT(restore, drop_new);
    EXPECT_LT(drop_new, start);
    EXPECT_LT(start, tidy) << "the old copy goes only once the program has started";
    EXPECT_EQ(lines.back(), u"del clearn.bat");
}

INSTANTIATE_TEST_SUITE_P(Names, UpdateBatchNames,
                         testing::Values(NameCase{"plain", u"Sombrix.exe", u"\"Sombrix.exe\""},
                                         NameCase{"percent", u"100%PATH% sure.exe", u"\"100%%PATH%% sure.exe\""},
                                         NameCase{"bang_caret_ampersand", u"a!b!^c & d.exe", u"\"a!b!^c & d.exe\""},
                                         NameCase{"parens_at_blanks", u"@Sombrix (x86) .exe",
                                                  u"\"@Sombrix (x86) .exe\""},
                                         NameCase{"japanese", u"影 ツール.exe", u"\"影 ツール.exe\""}),
                         [](const testing::TestParamInfo<NameCase>& info) { return info.param.label; });

TEST(UpdateBatch, EveryLoopCountsFromZeroAndPausesByFullPath) {
    const auto lines = LinesOf(UpdateBatchText(u"Sombrix.exe", kSystem));
    const std::u16string pause = u"\"C:\\Windows\\system32\\ping.exe\" -n 2 127.0.0.1 >nul";
    const auto count = [&](const std::u16string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count(u"set /a tries=0"), 4);
    EXPECT_EQ(count(u"set /a tries+=1"), 4);
    EXPECT_EQ(count(pause), 4);
    // Each round: count, give up at the bound, pause, go again, in that order.
    for (const auto& [label, bound, give_up] :
         {std::tuple{u"aside", kBatchAsideRounds, u"keep"}, std::tuple{u"place_retry", kBatchPlaceRounds, u"restore"},
          std::tuple{u"restore_retry", kBatchRestoreRounds, u"keep"}, std::tuple{u"tidy", kBatchTidyRounds, u"done"}}) {
        const size_t again = IndexOf(lines, u"goto " + std::u16string(label));
        ASSERT_GE(again, 3u);
        EXPECT_EQ(lines[again - 1], pause);
        EXPECT_EQ(lines[again - 2], u"if %tries% geq " + Decimal(bound) + u" goto " + give_up);
        EXPECT_EQ(lines[again - 3], u"set /a tries+=1");
        EXPECT_LT(IndexOf(lines, u":" + std::u16string(label)), again);
    }
    // Nothing is called through the search path: ping only by full path.
    for (const auto& line : lines) {
        if (line.find(u"ping") != std::u16string::npos) {
            EXPECT_EQ(line, pause);
        }
    }
}

TEST(UpdateBatch, FailedPlacementLeadsBackToTheOldProgram) {
    const auto lines = LinesOf(UpdateBatchText(u"Sombrix.exe", kSystem));
    // After the new one could not be renamed into place: restore, then the
    // common end that starts whatever stands under the program's name.
    const size_t gave_up = IndexOf(lines, u"if %tries% geq " + std::u16string(u"10") + u" goto restore");
    EXPECT_LT(gave_up, IndexOf(lines, u":restore"));
    EXPECT_LT(IndexOf(lines, u"if exist \"Sombrix.exe\" goto keep"), IndexOf(lines, u":keep"));
    EXPECT_LT(IndexOf(lines, u":keep"), IndexOf(lines, u":run"));
    EXPECT_EQ(lines[IndexOf(lines, u":run") + 1], u"start \"\" \"Sombrix.exe\" /a");
}

struct FolderCase {
    const char* label;
    std::u16string folder;
};

class UpdateBatchCommandFolders : public testing::TestWithParam<FolderCase> {};

TEST_P(UpdateBatchCommandFolders, TheFolderIsTheWorkingDirectoryAndNeverStandsOnTheCommandLine) {
    const auto command = UpdateBatchCommand(kSystem, GetParam().folder);
    EXPECT_EQ(command.Application, u"C:\\Windows\\system32\\cmd.exe");
    EXPECT_EQ(command.CommandLine, u"\"C:\\Windows\\system32\\cmd.exe\" /D /V:OFF /E:ON /C .\\clearn.bat");
    EXPECT_EQ(command.WorkingDirectory, GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Folders, UpdateBatchCommandFolders,
                         testing::Values(FolderCase{"plain", u"C:\\Sombrix"},
                                         FolderCase{"program_files_x86", u"C:\\Program Files (x86)\\Kestrane\\Sombrix"},
                                         FolderCase{"ampersand_caret_at", u"C:\\Tools & More\\^caret @at"},
                                         FolderCase{"percent_bang", u"D:\\100%OS% !x!\\Sombrix"},
                                         FolderCase{"japanese", u"C:\\ツール (影)\\Sombrix"}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return info.param.label; });

}  // namespace
}  // namespace core
