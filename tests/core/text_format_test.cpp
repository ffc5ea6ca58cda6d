/*
 * Checks how numbered placeholders such as {0} in a text are replaced by arguments. The table
 * drives FormatPattern with patterns of its own, including malformed ones, which must come out
 * unchanged rather than fail. The last test goes through FormatText, which takes its pattern from
 * the text tables by TextId.
 */
#include "core/text_format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace core {
namespace {

struct PatternCase {
    const char* name;
    friend void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }
    std::u16string_view pattern;
    // The case holds views, not copies, so the texts must outlive the test run; string literals
    // do.
    std::vector<std::u16string_view> args;
    std::u16string_view expected;
};

class FormatPatternTable : public testing::TestWithParam<PatternCase> {};

TEST_P(FormatPatternTable, FillsEachPlaceholderWithItsArgument) {
    EXPECT_EQ(FormatPattern(GetParam().pattern, GetParam().args), GetParam().expected);
}

// An index too large for an integer type counts as a missing argument and must not wrap round to a
// valid one. Doubled braces are no escape: in "{{0}}" only the inner "{0}" is replaced, and the
// outer pair stays, which gives "{a}".
INSTANTIATE_TEST_SUITE_P(
    Table, FormatPatternTable,
    testing::Values(
        PatternCase{"NoPlaceholder", u"適用", {}, u"適用"},
        PatternCase{"ArgumentFirst", u"{0} 展開中...", {u"a.dll"}, u"a.dll 展開中..."},
        PatternCase{"ArgumentInside", u"Extracting {0}...", {u"a.dll"}, u"Extracting a.dll..."},
        // Each language puts the values where its grammar wants them.
        PatternCase{"OrderOfTheLanguage", u"{1} / {0}", {u"first", u"second"}, u"second / first"},
        PatternCase{"Repeated", u"{0}-{0}", {u"x"}, u"x-x"}, PatternCase{"Adjacent", u"{0}{1}", {u"a", u"b"}, u"ab"},
        PatternCase{"AtTheEnd", u"ダウンロード中... {0}%", {u"50"}, u"ダウンロード中... 50%"},
        PatternCase{"EmptyArgument", u"[{0}]", {u""}, u"[]"},
        PatternCase{"TwoDigits", u"{10}", {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"ten"}, u"ten"},
        // A fault in a table shows on the screen rather than losing a word.
        PatternCase{"NoSuchArgument", u"{0} and {2}", {u"a", u"b"}, u"a and {2}"},
        PatternCase{"NoArguments", u"{0}", {}, u"{0}"},
        PatternCase{"HugeIndex", u"{99999999999999999999999}", {u"a"}, u"{99999999999999999999999}"},
        PatternCase{"NotPlaceholders", u"{} {a} {-1} { 0} {0 }", {u"a"}, u"{} {a} {-1} { 0} {0 }"},
        PatternCase{"Unclosed", u"100% {0", {u"a"}, u"100% {0"}, PatternCase{"LoneBraces", u"}{", {u"a"}, u"}{"},
        PatternCase{"BraceBeforeAPlaceholder", u"{{0}}", {u"a"}, u"{a}"},
        // A value is put in as it is, never read as a pattern again.
        PatternCase{"ArgumentHoldingAPlaceholder", u"{0} {1}", {u"{1}", u"b"}, u"{1} b"},
        PatternCase{"LineBreaksKept",
                    u"ファイル \"{0}\" を作成できません。\r\n{1}",
                    {u"C:\\a.ini", u"拒否"},
                    u"ファイル \"C:\\a.ini\" を作成できません。\r\n拒否"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatText, TakesAnyKindOfTextAsArguments) {
    const std::u16string owned = u"C:\\Sombrix\\property.ini";
    const std::u16string_view viewed = u"アクセスが拒否されました。";
    // The arguments are an owned string, a view and, below, a literal, and they fill the
    // placeholders in the order given: the path is {0} and the reason {1}. The expected texts hold
    // only while the current language is Japanese.
    EXPECT_EQ(FormatText(TextId::SettingsFileNotWritten, owned, viewed),
              u"ファイル \"C:\\Sombrix\\property.ini\" を作成できません。\r\nアクセスが拒否されました。");
    EXPECT_EQ(FormatText(TextId::SystemErrorCode, u"5"), u"エラー 5");
}

}  // namespace
}  // namespace core
