/*
 * Checks the tables and helpers that show a 32-bit window style word as a column of rows, one bit
 * to a row. Row 0 stands for the highest bit, and the row number is what the tables, masks,
 * captions and checks have in common. The first tests pin the order of the tables and their texts;
 * the later ones turn a value into row checks and gather the checks back into a value, so the two
 * directions test each other. Descriptions are expected in Japanese unless a LanguageScope is
 * open.
 */
#include "core/style_bits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/hex_text.h"
#include "tests/core/language_scope.h"

namespace core {
namespace {

TEST(StyleBitRows, RowsRunFromTheTopBitDown) {
    // The tables are indexed by row, so an entry out of place would put a name beside the wrong
    // bit. Comparing each entry's own Bit with StyleRowBit catches that for both words.
    for (const StyleWord word : {StyleWord::Style, StyleWord::ExStyle}) {
        const StyleBitTable& rows = StyleBitRows(word);
        for (int row = 0; row < kStyleRowCount; ++row) {
            EXPECT_EQ(rows[static_cast<std::size_t>(row)].Bit, StyleRowBit(row)) << row;
        }
    }
    EXPECT_EQ(StyleRowMask(0), 0x80000000u);
    EXPECT_EQ(StyleRowMask(31), 0x00000001u);
    // Captions count bits from 1 while Bit counts from 0, so a caption is 32 minus the row: row 22
    // is bit 9 and reads 10. Rows 22 and 23 are where the caption drops to a single digit, without
    // padding.
    EXPECT_EQ(StyleRowCaption(0), u"32");
    EXPECT_EQ(StyleRowCaption(22), u"10");
    EXPECT_EQ(StyleRowCaption(23), u"9");
    EXPECT_EQ(StyleRowCaption(31), u"1");
}

struct RowTextCase {
    const char* name;
    // GoogleTest finds this overload by argument-dependent lookup and prints the case's name on
    // failure instead of the bytes of the struct.
    friend void PrintTo(const RowTextCase& c, std::ostream* os) { *os << c.name; }
    StyleWord word;
    int row;
    std::u16string_view text_name;
    std::u16string_view description;
};

class StyleRowTexts : public testing::TestWithParam<RowTextCase> {};

TEST_P(StyleRowTexts, NameAndDescription) {
    const StyleBitRow& row =
        StyleBitRows(GetParam().word)[static_cast<std::size_t>(GetParam().row)];
    EXPECT_EQ(row.Name, GetParam().text_name);
    EXPECT_EQ(row.Description(), GetParam().description);
}

// The lambda at the end makes each case's name part of the test's name, so names must be unique
// within the table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, StyleRowTexts,
    testing::Values(
        RowTextCase{"Popup", StyleWord::Style, 0, u"WS_POPUP", u"ポップアップ ウィンドウ"},
        RowTextCase{"Visible", StyleWord::Style, 3, u"WS_VISIBLE",
                    u"初期状態で表示されるウィンドウ"},
        RowTextCase{"DialogFrame", StyleWord::Style, 9, u"WS_DLGFRAME",
                    u"二重の境界線を持ち、タイトルを持たないウィンドウ"},
        RowTextCase{"MaximizeBox", StyleWord::Style, 15, u"WS_MAXIMIZEBOX",
                    u"最大化ボタンを持つウィンドウ"},
        RowTextCase{"FirstControlBit", StyleWord::Style, 16, u"", u"コントロール用スタイル領域"},
        RowTextCase{"LastControlBit", StyleWord::Style, 31, u"", u"コントロール用スタイル領域"},
        RowTextCase{"ExTopBitBlank", StyleWord::ExStyle, 0, u"", u""},
        RowTextCase{"NoActivate", StyleWord::ExStyle, 4, u"  WS_EX_NOACTIVATE",
                    u"ユーザーがクリックしてもフォアグラウンドウィンドウにならない"},
        RowTextCase{"ControlParent", StyleWord::ExStyle, 15, u"  WS_EX_CONTROLPARENT",
                    u"ユーザーが［Tab］キーを使って子ウィンドウ間を移動できる"},
        RowTextCase{"ContextHelp", StyleWord::ExStyle, 21, u"  WS_EX_CONTEXTHELP",
                    u"ダイアログボックスのタイトルバーに［?］ボタンを追加"},
        RowTextCase{"MdiChild", StyleWord::ExStyle, 25, u"  WS_EX_MDICHILD", u"MDI 子ウィンドウ"},
        RowTextCase{"ExBitOneBlank", StyleWord::ExStyle, 30, u"", u""},
        RowTextCase{"DialogModalFrame", StyleWord::ExStyle, 31, u"  WS_EX_DLGMODALFRAME",
                    u"二重の境界線を持つウィンドウ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StyleBitRows, ExtendedNamesAreIndentedAndBlankRowsHaveNoText) {
    int named = 0;
    for (const StyleBitRow& row : kWindowStyleExRows) {
        if (row.Name.empty()) {
            EXPECT_TRUE(row.Description().empty()) << row.Bit;
            continue;
        }
        ++named;
        EXPECT_TRUE(row.Name.starts_with(u"  WS_EX_")) << row.Bit;
        EXPECT_FALSE(row.Description().empty()) << row.Bit;
    }
    // 21 named rows leave 11 of the 32 blank. The loop alone would accept a row that lost both its
    // name and its description; the count does not.
    EXPECT_EQ(named, 21);
    for (const StyleBitRow& row : kWindowStyleRows) {
        EXPECT_FALSE(row.Description().empty()) << row.Bit;
        // The low half has descriptions but no names: row 15 is bit 16 and still named, row 16 is
        // bit 15 and nameless.
        EXPECT_EQ(row.Name.empty(), row.Bit < 16) << row.Bit;
        if (!row.Name.empty()) {
            EXPECT_TRUE(row.Name.starts_with(u"WS_")) << row.Bit;
        }
    }
}

TEST(StyleBitRows, DescriptionsInTheChosenLanguageNamesInNone) {
    // Name is a field and reads the same in both languages, while Description() follows the
    // language in force when it is called. The scope puts the earlier language back at the end of
    // the test.
    const LanguageScope english(Language::English);
    EXPECT_EQ(kWindowStyleRows[0].Name, u"WS_POPUP");
    EXPECT_EQ(kWindowStyleRows[0].Description(), u"Pop-up window");
    EXPECT_EQ(kWindowStyleExRows[4].Name, u"  WS_EX_NOACTIVATE");
    EXPECT_EQ(kWindowStyleExRows[4].Description(), u"Does not become the foreground window when clicked");
    EXPECT_EQ(kWindowStyleRows[31].Description(), u"Style of the control's class");
    EXPECT_TRUE(kWindowStyleExRows[0].Description().empty());
}

struct ChecksCase {
    const char* name;
    friend void PrintTo(const ChecksCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t value;
    std::u16string hex;
    // Captions ("bit" column) of the checked rows, top to bottom.
    std::vector<std::u16string> checked;
};

class StyleRowChecksTable : public testing::TestWithParam<ChecksCase> {};

TEST_P(StyleRowChecksTable, ValueChecksItsRowsAndComesBack) {
    const ChecksCase& c = GetParam();
    const std::array<bool, kStyleRowCount> checks = StyleRowChecks(c.value);
    std::vector<std::u16string> captions;
    for (int row = 0; row < kStyleRowCount; ++row) {
        EXPECT_EQ(checks[static_cast<std::size_t>(row)], IsStyleRowChecked(c.value, row));
        if (checks[static_cast<std::size_t>(row)]) {
            captions.push_back(StyleRowCaption(row));
        }
    }
    EXPECT_EQ(captions, c.checked);
    EXPECT_EQ(FormatHex8(c.value), c.hex);
    // The round trip must lose nothing: 0x10400000 has bits 28 and 22, which check rows 3 and 9,
    // captioned 29 and 23, and gathering those rows gives 0x10400000 again.
    EXPECT_EQ(StyleValueFromRows(checks), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StyleRowChecksTable,
    testing::Values(ChecksCase{"Zero", 0, u"00000000", {}},
                    ChecksCase{"TopBit", 0x80000000, u"80000000", {u"32"}},
                    ChecksCase{"LowestBit", 0x00000001, u"00000001", {u"1"}},
                    // WS_VISIBLE and WS_DLGFRAME.
                    ChecksCase{"VisibleDialogFrame", 0x10400000, u"10400000", {u"29", u"23"}},
                    ChecksCase{
                        "Mixed", 0x8000A005, u"8000A005", {u"32", u"16", u"14", u"3", u"1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StyleRowChecks, AllOnes) {
    std::array<bool, kStyleRowCount> all;
    all.fill(true);
    EXPECT_EQ(StyleRowChecks(0xFFFFFFFF), all);
    EXPECT_EQ(StyleValueFromRows(all), 0xFFFFFFFFu);
}

TEST(StyleRowChecks, TogglingARowChangesOnlyItsBit) {
    // The dialog gathers every box after a change; a single toggle must agree.
    const std::uint32_t start = 0x10400000;
    for (int row = 0; row < kStyleRowCount; ++row) {
        std::array<bool, kStyleRowCount> checks = StyleRowChecks(start);
        const std::size_t i = static_cast<std::size_t>(row);
        checks[i] = !checks[i];
        const std::uint32_t toggled = StyleValueFromRows(checks);
        // XOR leaves exactly the bits that differ. Rows 3 and 9 start checked, so they test
        // clearing; the other thirty test setting.
        EXPECT_EQ(toggled ^ start, StyleRowMask(row)) << row;
        EXPECT_EQ(WithStyleRow(start, row, checks[i]), toggled) << row;
    }
    // Setting a row that is already set, or clearing a clear one, changes nothing.
    EXPECT_EQ(WithStyleRow(0x10400000, 3, true), 0x10400000u);
    EXPECT_EQ(WithStyleRow(0x10400000, 0, false), 0x10400000u);
    // A blank row of the extended word is a bit like any other.
    EXPECT_EQ(WithStyleRow(0, 30, true), 0x00000002u);
}

}  // namespace
}  // namespace core
