/*
 * Checks small text helpers that stand apart from one another: writing and parsing decimal
 * numbers, splitting and joining Windows paths, and the assertion macro. The parsers report bad
 * input as an empty optional, so their tables set accepted texts beside near misses. The path
 * tests compare text alone and need no such files to exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/check.h"
#include "core/number_text.h"
#include "core/path_text.h"

namespace {

TEST(DecimalText, WritesEveryDigitAndTheSign) {
    EXPECT_EQ(core::DecimalText(0), u"0");
    EXPECT_EQ(core::DecimalText(7), u"7");
    EXPECT_EQ(core::DecimalText(1234567890), u"1234567890");
    EXPECT_EQ(core::DecimalText(-42), u"-42");
    // The smallest value has no positive counterpart in 64 signed bits, so code that negates first
    // and then writes the digits would overflow here.
    EXPECT_EQ(core::DecimalText(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");

    std::u16string text = u"x=";
    // The number goes after the text already there. This value is above the signed maximum, so it
    // would come out wrong if it passed through a signed 64-bit integer.
    core::AppendDecimal(text, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(text, u"x=18446744073709551615");
}

struct DecimalCase {
    const char* name;
    friend void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.name; }
    std::u16string text;
    std::optional<std::int32_t> value;
};

class ParseDecimalTextTable : public testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimalTextTable, WholeTextOrNothing) {
    EXPECT_EQ(core::ParseDecimalText(GetParam().text), GetParam().value);
}

// The limits are those of a signed 32-bit integer, and the negative side reaches one further:
// 2147483648 is refused, but -2147483648 is accepted. Out-of-range text gives no value rather than
// the nearest limit. One sign may lead, but spaces and full-width digits make the whole text
// invalid.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseDecimalTextTable,
    testing::Values(DecimalCase{"Empty", u"", std::nullopt}, DecimalCase{"Plain", u"18", 18},
                    DecimalCase{"Zero", u"0", 0}, DecimalCase{"LeadingZeros", u"0050", 50},
                    DecimalCase{"Negative", u"-5", -5}, DecimalCase{"Plus", u"+7", 7},
                    DecimalCase{"SignAlone", u"-", std::nullopt},
                    DecimalCase{"TwoSigns", u"--5", std::nullopt},
                    DecimalCase{"TrailingLetter", u"12a", std::nullopt},
                    DecimalCase{"Space", u" 12", std::nullopt},
                    DecimalCase{"Hex", u"0x10", std::nullopt},
                    DecimalCase{"FullWidth", u"１２", std::nullopt},
                    DecimalCase{"Largest", u"2147483647", std::numeric_limits<std::int32_t>::max()},
                    DecimalCase{"OneTooLarge", u"2147483648", std::nullopt},
                    DecimalCase{"Smallest", u"-2147483648", std::numeric_limits<std::int32_t>::min()},
                    DecimalCase{"OneTooSmall", u"-2147483649", std::nullopt},
                    DecimalCase{"Huge", u"99999999999999999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct DigitsCase {
    const char* name;
    friend void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }
    std::u16string text;
    std::optional<std::uint64_t> value;
};

class ParseDigitsTextTable : public testing::TestWithParam<DigitsCase> {};

// The limit counts characters, not value, so twenty characters of zeros and a one are refused
// although they mean 1. Nineteen nines stay below the unsigned 64-bit maximum of
// 18446744073709551615, so no text of permitted length can overflow; with twenty digits it could.
TEST_P(ParseDigitsTextTable, DigitsOnlyAndNoMoreThan19) {
    EXPECT_EQ(core::ParseDigitsText(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseDigitsTextTable,
    testing::Values(DigitsCase{"Empty", u"", std::nullopt}, DigitsCase{"Zero", u"0", 0},
                    DigitsCase{"Plain", u"1048576", 1048576}, DigitsCase{"LeadingZeros", u"0050", 50},
                    DigitsCase{"NineteenDigits", u"9999999999999999999", 9999999999999999999ull},
                    DigitsCase{"TwentyDigits", u"10000000000000000000", std::nullopt},
                    DigitsCase{"NineteenWithLeadingZeros", u"0000000000000000001", 1},
                    DigitsCase{"TwentyCharactersOfZeros", u"00000000000000000001", std::nullopt},
                    DigitsCase{"Plus", u"+5", std::nullopt}, DigitsCase{"Minus", u"-5", std::nullopt},
                    DigitsCase{"Space", u" 5", std::nullopt}, DigitsCase{"TrailingSpace", u"5 ", std::nullopt},
                    DigitsCase{"TrailingLetter", u"12a", std::nullopt}, DigitsCase{"FullWidth", u"１２", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct PathCase {
    std::u16string_view path;
    std::u16string_view folder;
    std::u16string_view name;
    std::u16string_view folder_with_separator;
};

// In each case the folder with its separator followed by the name gives the path back, while
// FolderOf leaves the separator out. A path without a separator is all name, and one that ends in
// a separator has an empty name.
TEST(PathText, SplitsAtTheLastSeparatorOfEitherKind) {
    const PathCase cases[] = {
        {u"C:\\Program Files (x86)\\影 & (1)\\Sombrix.exe", u"C:\\Program Files (x86)\\影 & (1)", u"Sombrix.exe",
         u"C:\\Program Files (x86)\\影 & (1)\\"},
        {u"C:/tools/app.exe", u"C:/tools", u"app.exe", u"C:/tools/"},
        {u"C:\\a/b\\c.txt", u"C:\\a/b", u"c.txt", u"C:\\a/b\\"},
        {u"C:\\folder\\", u"C:\\folder", u"", u"C:\\folder\\"},
        {u"app.exe", u"", u"app.exe", u""},
        {u"", u"", u"", u""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(core::FolderOf(c.path), c.folder);
        EXPECT_EQ(core::FileNameOf(c.path), c.name);
        EXPECT_EQ(core::FolderWithSeparatorOf(c.path), c.folder_with_separator);
    }
}

TEST(PathText, JoinsANameToAFolderWithOneBackslash) {
    // The backslash is added without looking at the folder's end, so "C:\" yields two in a row and
    // an empty folder yields a leading one. Callers should pass a folder as FolderOf returns it,
    // not as FolderWithSeparatorOf does.
    const struct {
        std::u16string_view folder;
        std::u16string_view name;
        std::u16string_view path;
    } cases[] = {
        {u"C:\\Program Files (x86)\\影 & (1)", u"property.ini", u"C:\\Program Files (x86)\\影 & (1)\\property.ini"},
        {u"C:", u"Sombrix.exe", u"C:\\Sombrix.exe"},
        {u"\\\\server\\share", u"new\\a.txt", u"\\\\server\\share\\new\\a.txt"},
        {u"C:\\", u"a.txt", u"C:\\\\a.txt"},
        {u"", u"a.txt", u"\\a.txt"},
        {u"C:\\a", u"", u"C:\\a\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::JoinPath(c.folder, c.name), c.path);
    }
}

TEST(PathText, AModulesPathLosesTheLongPathAndNtPrefixes) {
    EXPECT_EQ(core::DosPathOfModule(u"C:\\Sombrix\\Sombrix.exe"), u"C:\\Sombrix\\Sombrix.exe");
    EXPECT_EQ(core::DosPathOfModule(u"\\\\?\\C:\\Sombrix\\Sombrix.exe"), u"C:\\Sombrix\\Sombrix.exe");
    // Dropping the first four characters is not enough for a network path: that would leave
    // "UNC\server\share", which names no share. The UNC part has to become the two leading
    // backslashes, and the next line expects the same when the text starts with UNC.
    EXPECT_EQ(core::DosPathOfModule(u"\\\\?\\UNC\\server\\share\\Sombrix.exe"), u"\\\\server\\share\\Sombrix.exe");
    EXPECT_EQ(core::DosPathOfModule(u"UNC\\server\\share\\Sombrix.exe"), u"\\\\server\\share\\Sombrix.exe");
    EXPECT_EQ(core::DosPathOfModule(u"\\\\server\\share\\Sombrix.exe"), u"\\\\server\\share\\Sombrix.exe");
}

TEST(SombrixAssert, PassesQuietlyAndStopsTheProgramWithTheExpressionWhenBroken) {
    int index = 1;
    SOMBRIX_ASSERT(index == 1);
    // GoogleTest runs the statement in a child process, so the stop does not end the test program.
    // The second argument is a pattern searched for in what the child writes to standard error.
    EXPECT_DEATH(SOMBRIX_ASSERT(index == 2), "assertion failed: index == 2");
}

}  // namespace
