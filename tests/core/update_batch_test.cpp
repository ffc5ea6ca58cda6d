#include "core/update_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

std::vector<std::u16string> LinesOf(const std::u16string& text) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "the last line ends with CR LF too";
    return lines;
}

TEST(UpdateBatch, NineLinesThatDeleteRenameStartAndRemoveThemselves) {
    const auto lines = LinesOf(UpdateBatchText(u"Sombrix.exe"));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], u"@ECHO OFF");
    EXPECT_EQ(lines[1], u":loop");
    EXPECT_EQ(lines[2], u"del \"Sombrix.exe\"");
    EXPECT_EQ(lines[3],
              u"if exist \"Sombrix.exe\" ping -n 2 127.0.0.1 >nul & set /a tries+=1 & if 1%tries% lss 160 goto :loop");
    EXPECT_EQ(lines[4], u"ren \"Sombrix.exe_\" \"Sombrix.exe\"");
    EXPECT_EQ(lines[5], u":loop2");
    EXPECT_EQ(lines[6],
              u"if not exist \"Sombrix.exe\" ping -n 2 127.0.0.1 >nul & set /a waits+=1 & if 1%waits% lss 130 goto "
              u":loop2");
    EXPECT_EQ(lines[7], u"start \"\" \"Sombrix.exe\" /a");
    EXPECT_EQ(lines[8], u"del clearn.bat");
}

TEST(UpdateBatch, ANameWithBlanksAndJapaneseStaysOneQuotedName) {
    const auto lines = LinesOf(UpdateBatchText(u"影 ツール.exe"));
    EXPECT_EQ(lines[2], u"del \"影 ツール.exe\"");
    EXPECT_EQ(lines[4], u"ren \"影 ツール.exe_\" \"影 ツール.exe\"");
    EXPECT_EQ(lines[7], u"start \"\" \"影 ツール.exe\" /a");
}

}  // namespace
}  // namespace core
