/*
 * Two tables pin down a pair of hex conversions. The parser picks hex digits out of free text,
 * wherever they stand, and builds a 32-bit number from them; the formatter writes a number as
 * eight digits. Each formatted text also goes back through the parser, so the two must stay
 * inverses for the listed values.
 */
#include "core/hex_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace core {
namespace {

struct ParseCase {
    // Becomes the end of the test's name, so GoogleTest wants it unique in its table and made of
    // letters, digits and underscores.
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and shows the name in a failure instead
    // of the struct's raw bytes.
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
    std::u16string text;
    std::uint32_t value;
};

class HexTextToIntTable : public testing::TestWithParam<ParseCase> {};

TEST_P(HexTextToIntTable, KeepsTheFirstEightAsciiHexDigits) {
    EXPECT_EQ(HexTextToInt(GetParam().text), GetParam().value);
}

// Gaps do not end the number: " -1 2+" gives 1 and 2, hence 0x12. NulInside passes the length 3,
// since a string built from the pointer alone would stop at the NUL. Its literal is split because
// "\02" would be a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    Table, HexTextToIntTable,
    testing::Values(
        ParseCase{"Empty", u"", 0}, ParseCase{"NoDigits", u"ghij xyz", 0},
        ParseCase{"AllOnes", u"FFFFFFFF", 0xFFFFFFFF}, ParseCase{"LowerCase", u"ff", 0xFF},
        ParseCase{"MixedCase", u"aBcDeF", 0xABCDEF}, ParseCase{"LeadingZerosKept", u"00000001", 1},
        // The "x" goes, the prefix's "0" stays, and the ninth digit is cut.
        ParseCase{"CPrefix", u"0x10400000", 0x01040000}, ParseCase{"PascalPrefix", u"$1A", 0x1A},
        ParseCase{"SpacesAndSigns", u" -1 2+", 0x12},
        ParseCase{"NineDigits", u"123456789", 0x12345678},
        ParseCase{"DigitsFarApart", u"1g2h3i4j5k6l7m8n9", 0x12345678},
        ParseCase{"FullWidthDigitsDropped", u"１２3", 0x3},
        ParseCase{"FullWidthLettersDropped", u"ＦＦ", 0},
        ParseCase{"JapaneseAround", u"値は1Fです", 0x1F},
        ParseCase{"SurrogatePairDropped", u"\U0001F600A", 0xA},
        ParseCase{"NulInside",
                  std::u16string(u"1\0"
                                 u"2",
                                 3),
                  0x12}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t value;
    std::u16string text;
};

class FormatHex8Table : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatHex8Table, EightUpperCaseDigits) {
    EXPECT_EQ(FormatHex8(GetParam().value), GetParam().text);
    // The rule pages read back what they show.
    EXPECT_EQ(HexTextToInt(FormatHex8(GetParam().value)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatHex8Table,
                         testing::Values(FormatCase{"Zero", 0, u"00000000"},
                                         FormatCase{"One", 1, u"00000001"},
                                         FormatCase{"LowByte", 0xFF, u"000000FF"},
                                         FormatCase{"DefaultMask", 0x10400000, u"10400000"},
                                         FormatCase{"Letters", 0xDEADBEEF, u"DEADBEEF"},
                                         FormatCase{"AllOnes", 0xFFFFFFFF, u"FFFFFFFF"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
