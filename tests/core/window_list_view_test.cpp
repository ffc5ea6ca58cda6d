#include "core/window_list_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/language_scope.h"

namespace core {
namespace {

// Two rows in view order: an active window, then one that has gone.
class WindowListViewTest : public testing::Test {
protected:
    // Active is set for the first item only, which puts it on top although its handle is the
    // larger one. Each reference is done with before the next insertion, so no test relies on it
    // staying valid.
    WindowListViewTest() {
        TWHItem& explorer = items.FindOrInsert(0x20);
        explorer.ClassName = u"CabinetWClass";
        explorer.WindowText = u"ドキュメント";
        explorer.WS = 0x90000000;
        explorer.WSEX = 0x00000100;
        explorer.Active = true;
        explorer.ProcessId = 4242;
        explorer.ProcessName = u"explorer.exe";
        TWHItem& gone = items.FindOrInsert(0x10);
        gone.ClassName = u"Notepad";
        gone.WindowText = u"";
        gone.WS = 0x14CF0000;
        gone.WSEX = 0xFFFFFFFF;
        gone.ProcessId = 4294967292;
        gone.ProcessName = u"notepad.exe";
        view.SetList(items);
    }

    // Declared before the view that is given this list, so the view is destroyed first.
    TWHItemList items;
    TWHVItemList view;
};

// The index equal to the number of columns is the first one out of range and gives an empty text.
// The style words of the fixture have no digit above 9, so 0x00ABCDEF is needed to show upper case
// together with leading zeros.
TEST_F(WindowListViewTest, CellsShowTheStyleWordsInEightUpperCaseHexDigits) {
    ASSERT_EQ(view.GetWHITems(0).Handle, 0x20u);
    const TWHItem& row = view.GetWHITems(0);
    EXPECT_EQ(WindowListCellText(row, ColumnClassName), u"CabinetWClass");
    EXPECT_EQ(WindowListCellText(row, ColumnWindowText), u"ドキュメント");
    EXPECT_EQ(WindowListCellText(row, ColumnStyle), u"90000000");
    EXPECT_EQ(WindowListCellText(row, ColumnStyleEx), u"00000100");
    EXPECT_EQ(WindowListCellText(row, WindowListColumns.size()), u"");
    TWHItem lower_digits;
    lower_digits.WS = 0x00ABCDEF;
    EXPECT_EQ(WindowListCellText(lower_digits, ColumnStyle), u"00ABCDEF");
}

TEST_F(WindowListViewTest, ProgramColumnsShowTheExecutableAndTheProcessIdInDecimal) {
    EXPECT_EQ(WindowListColumns[ColumnProcess].Caption(), u"プロセス");
    EXPECT_EQ(WindowListColumns[ColumnProcessId].Caption(), u"PID");
    EXPECT_EQ(WindowListCellText(view.GetWHITems(0), ColumnProcess), u"explorer.exe");
    EXPECT_EQ(WindowListCellText(view.GetWHITems(0), ColumnProcessId), u"4242");
    // Unsigned, every digit: the gone row keeps what it showed.
    EXPECT_EQ(WindowListCellText(view.GetWHITems(1), ColumnProcess), u"notepad.exe");
    // The value is above the signed 32-bit range; taken as signed it would read -4.
    EXPECT_EQ(WindowListCellText(view.GetWHITems(1), ColumnProcessId), u"4294967292");
    // Nothing known: no window belongs to process 0, so no "0" either.
    const TWHItem unknown;
    EXPECT_EQ(WindowListCellText(unknown, ColumnProcess), u"");
    EXPECT_EQ(WindowListCellText(unknown, ColumnProcessId), u"");
}

// The captions follow the language; the cells and the copied texts never do.
TEST_F(WindowListViewTest, ColumnCaptionsInTheChosenLanguage) {
    const LanguageScope english(Language::English);
    EXPECT_EQ(WindowListColumns[ColumnClassName].Caption(), u"Class name");
    EXPECT_EQ(WindowListColumns[ColumnStyleEx].Caption(), u"Ex style");
    EXPECT_EQ(WindowListColumns[ColumnProcessId].Caption(), u"PID");
    EXPECT_EQ(WindowListColumns[ColumnState].Caption(), u"State");
    EXPECT_EQ(WindowListCellText(view.GetWHITems(0), ColumnStyle), u"90000000");
    const std::size_t first[] = {0};
    EXPECT_EQ(RowCopyText(view, first), u"CabinetWClass\tドキュメント\t2415919104\t256\t\r\n");
}

struct CopyCase {
    const char* name;
    friend void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }
    // Row indexes as a selection may deliver them: in any order, repeated, or past the end.
    std::vector<std::size_t> selected;
    std::u16string class_names;
    std::u16string rows;
};

class WindowListCopyTest : public WindowListViewTest, public testing::WithParamInterface<CopyCase> {};

// The rows carry their programs, which the copied texts leave out: other
// tools read "すべてコピー" field by field.
TEST_P(WindowListCopyTest, TextsOfTheSelectedRows) {
    const auto& c = GetParam();
    EXPECT_EQ(ClassNameCopyText(view, c.selected), c.class_names);
    EXPECT_EQ(RowCopyText(view, c.selected), c.rows);
}

// 0x90000000 is 2415919104 unsigned but would be negative if signed. An empty caption leaves two
// tabs in a row, so later fields keep their place. Output follows the list and not the selection:
// {1, 0} gives row 0 first. With two rows, index 2 is the first past the end, and the repeated 0
// adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowListCopyTest,
    testing::Values(
        CopyCase{"NothingSelected", {}, u"", u""},
        // Style words in unsigned decimal, every field followed by a tab.
        CopyCase{"ActiveRow", {0}, u"CabinetWClass\r\n", u"CabinetWClass\tドキュメント\t2415919104\t256\t\r\n"},
        CopyCase{"GoneRowEmptyCaption", {1}, u"Notepad\r\n", u"Notepad\t\t349110272\t4294967295\t\r\n"},
        CopyCase{"RowsInListOrder",
                 {1, 0},
                 u"CabinetWClass\r\nNotepad\r\n",
                 u"CabinetWClass\tドキュメント\t2415919104\t256\t\r\nNotepad\t\t349110272\t4294967295\t\r\n"},
        CopyCase{"PastTheListAndTwiceIgnored",
                 {0, 2, 0, 99},
                 u"CabinetWClass\r\n",
                 u"CabinetWClass\tドキュメント\t2415919104\t256\t\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ColumnCase {
    const char* name;
    friend void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }
    std::vector<int> widths;
    int x;
    std::optional<std::size_t> column;
};

class ColumnAtTest : public testing::TestWithParam<ColumnCase> {};

// Right edges are running sums of the widths, and a column ends before its edge: with a first
// width of 150, x = 149 is in column 0 and x = 150 in column 1.
TEST_P(ColumnAtTest, FirstColumnWhoseRightEdgeLiesPastX) {
    EXPECT_EQ(ColumnAt(GetParam().widths, GetParam().x), GetParam().column);
}

// The right edges are 150, 300, 380, 460, 570 and 630.
const std::vector<int> Designed = {150, 150, 80, 80, 110, 60};

// x = 630 equals the last edge and so hits nothing. In {150, 0, 80} the edges are 150, 150 and
// 230: at x = 150 neither of the first two lies past x, so the empty column is skipped and column
// 2 is found.
INSTANTIATE_TEST_SUITE_P(
    Table, ColumnAtTest,
    testing::Values(ColumnCase{"LeftEdge", Designed, 0, 0}, ColumnCase{"LastPixelOfFirst", Designed, 149, 0},
                    ColumnCase{"FirstPixelOfCaption", Designed, 150, 1}, ColumnCase{"Style", Designed, 300, 2},
                    ColumnCase{"LastPixelOfStyleEx", Designed, 459, 3}, ColumnCase{"Program", Designed, 460, 4},
                    ColumnCase{"LastPixelOfProcessId", Designed, 629, 5},
                    ColumnCase{"PastTheLast", Designed, 630, std::nullopt},
                    ColumnCase{"ZeroWidthColumnNeverHit", {150, 0, 80}, 150, 2},
                    ColumnCase{"NoColumns", {}, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
