#include "core/window_list_filter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/process_name_source.h"
#include "core/window_list_model.h"
#include "tests/core/sim_desktop.h"

namespace core {
namespace {

// Texts in several scripts; the last window has gone.
struct Row {
    WindowHandle handle;
    std::u16string class_name;
    std::u16string caption;
    std::u16string program;
    bool active;
};

const Row Listed[] = {
    {0x10, u"Notepad", u"無題 - メモ帳", u"notepad.exe", true},
    {0x20, u"CabinetWClass", u"ΑΡΧΕΊΑ Ελλάδα", u"explorer.exe", true},
    {0x30, u"Chrome_WidgetWin_1", u"Новости — Mozilla", u"chrome.exe", true},
    {0x40, u"TFormMain", u"ＷｉｎＬｉｓｔｅｒ", u"WinLister.exe", true},
    {0x50, u"#32770", u"Ärger mit Ŝablono", u"SETUP.EXE", false},
};

// The rows' items in the view order of Listed, as the model would leave them.
class WindowListFilterTest : public testing::Test {
protected:
    WindowListFilterTest() {
        std::int32_t id = 0;
        for (const Row& row : Listed) {
            TWHItem& item = items.FindOrInsert(row.handle);
            item.ClassName = row.class_name;
            item.WindowText = row.caption;
            item.ProcessName = row.program;
            item.Active = row.active;
            item.ID = id++;
        }
        view.SetList(items);
        filter.Refresh(view);
    }

    // The handles of the rows shown.
    std::vector<WindowHandle> Shown() const {
        std::vector<WindowHandle> handles;
        for (const std::size_t index : filter.Rows()) {
            handles.push_back(view.GetWHITems(index).Handle);
        }
        return handles;
    }

    TWHItemList items;
    TWHVItemList view;
    TWindowListFilter filter{FoldCaseBasic};
};

struct FilterCase {
    const char* name;
    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
    std::u16string text;
    std::vector<WindowHandle> shown;
};

class WindowListFilterTable : public WindowListFilterTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(WindowListFilterTable, ShowsTheRowsWhoseTextsContainTheFilterText) {
    filter.SetText(GetParam().text);
    EXPECT_EQ(Shown(), GetParam().shown);
    EXPECT_EQ(filter.Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowListFilterTable,
    testing::Values(FilterCase{"EmptyShowsAllGoneLast", u"", {0x10, 0x20, 0x30, 0x40, 0x50}},
                    FilterCase{"ClassName", u"Cabinet", {0x20}}, FilterCase{"Caption", u"Mozilla", {0x30}},
                    FilterCase{"ProgramOnly", u"explorer", {0x20}},
                    FilterCase{"ClassAndProgramOneRow", u"notepad", {0x10}},
                    FilterCase{"AsciiCase", u"NOTEPAD", {0x10}}, FilterCase{"Japanese", u"メモ帳", {0x10}},
                    FilterCase{"GreekSmallFindsCapitals", u"αρχεία", {0x20}},
                    FilterCase{"GreekCapitalsFindSmall", u"ΕΛΛΆΔΑ", {0x20}}, FilterCase{"Cyrillic", u"НОВОСТИ", {0x30}},
                    FilterCase{"FullWidthOtherCase", u"ｌｉｓｔ", {0x40}},
                    // Full-width letters are other letters than ASCII ones.
                    FilterCase{"FullWidthIsNotAscii", u"ｃｈｒｏｍｅ", {}},
                    FilterCase{"GoneRowLatin1", u"ärger", {0x50}},
                    FilterCase{"GoneRowLatinExtended", u"ŝABLONO", {0x50}},
                    FilterCase{"ManyRowsKeepTheirOrder", u"W", {0x20, 0x30, 0x40}},
                    FilterCase{"EveryProgramIncludingGone", u".exe", {0x10, 0x20, 0x30, 0x40, 0x50}},
                    // Each text on its own: no match across the end of one and the start of the next.
                    FilterCase{"NotAcrossTexts", u"Notepad無題", {}},
                    FilterCase{"NotAcrossTextsToProgram", u"メモ帳notepad", {}}, FilterCase{"NoMatch", u"zzz", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowListFilterTest, MapsRowsToTheViewListAndBack) {
    filter.SetText(u"w");
    ASSERT_EQ(filter.RowCount(), 3u);  // 0x20, 0x30, 0x40: view list indices 1, 2, 3
    EXPECT_EQ(filter.VListIndex(0), std::optional<std::size_t>(1));
    EXPECT_EQ(filter.VListIndex(2), std::optional<std::size_t>(3));
    EXPECT_EQ(filter.VListIndex(3), std::nullopt);
    EXPECT_EQ(filter.RowOf(1), std::optional<std::size_t>(0));
    EXPECT_EQ(filter.RowOf(3), std::optional<std::size_t>(2));
    // Hidden by the filter, or past the list.
    EXPECT_EQ(filter.RowOf(0), std::nullopt);
    EXPECT_EQ(filter.RowOf(4), std::nullopt);
    EXPECT_EQ(filter.RowOf(99), std::nullopt);
    // The copy commands take view list indices, in the order given; rows past the last are left out.
    const std::vector<std::size_t> selected = {2, 0, 7};
    EXPECT_EQ(filter.VListIndices(selected), (std::vector<std::size_t>{3, 1}));
}

TEST(WindowListFilter, ShowsNothingBeforeItsFirstRefresh) {
    TWindowListFilter filter(FoldCaseBasic);
    filter.SetText(u"");
    EXPECT_EQ(filter.RowCount(), 0u);
    EXPECT_EQ(filter.RowOf(0), std::nullopt);
}

// Programs by pid, for the model.
class FixedProcessNames final : public ProcessNameSource {
public:
    std::u16string ExecutableName(std::uint32_t pid) override { return names[pid]; }
    std::map<std::uint32_t, std::u16string> names = {{100, u"notepad.exe"}, {200, u"mspaint.exe"}};
};

// The filter behind the model, as WinLister runs it: refreshed after each pass.
class WindowListFilterRefreshTest : public testing::Test {
protected:
    void AddWindow(WindowHandle handle, std::u16string caption, std::uint32_t pid) {
        desktop.AddWindow({.Handle = handle,
                           .ClassName = u"Window",
                           .WindowText = std::move(caption),
                           .Style = 0x14CF0000,
                           .ProcessId = pid});
    }

    void Pass() {
        model.Refresh();
        filter.Refresh(model.VList());
    }

    std::vector<WindowHandle> Shown() const {
        std::vector<WindowHandle> handles;
        for (const std::size_t index : filter.Rows()) {
            handles.push_back(model.VList().GetWHITems(index).Handle);
        }
        return handles;
    }

    SimDesktop desktop;
    FixedProcessNames names;
    TWindowListModel model{desktop, &names};
    TWindowListFilter filter{FoldCaseBasic};
};

TEST_F(WindowListFilterRefreshTest, KeepsItsTextAndFiltersTheNewTextsAndOrderAfterEachPass) {
    AddWindow(0x100, u"memo.txt - メモ帳", 100);
    AddWindow(0x200, u"無題 - ペイント", 200);
    AddWindow(0x300, u"Memo", 200);
    Pass();
    filter.SetText(u"MEMO");
    EXPECT_EQ(Shown(), (std::vector<WindowHandle>{0x100, 0x300}));

    // A caption that changes, a window that comes, one that goes to the grey rows.
    desktop.Window(0x100).WindowText = u"list.txt - メモ帳";
    desktop.Window(0x200).WindowText = u"memo.png - ペイント";
    AddWindow(0x400, u"memo", 100);
    desktop.DestroyWindow(0x300);
    Pass();
    EXPECT_EQ(filter.Text(), u"MEMO");
    EXPECT_EQ(Shown(), (std::vector<WindowHandle>{0x200, 0x400, 0x300}));

    // Back to the first caption: the texts taken before are not reused by mistake.
    desktop.Window(0x100).WindowText = u"memo.txt - メモ帳";
    Pass();
    EXPECT_EQ(Shown(), (std::vector<WindowHandle>{0x100, 0x200, 0x400, 0x300}));

    // The program column filters too, the gone window's last program included.
    filter.SetText(u"Paint");
    EXPECT_EQ(Shown(), (std::vector<WindowHandle>{0x200, 0x300}));
    filter.SetText(u"");
    EXPECT_EQ(filter.RowCount(), model.VList().Count());
}

}  // namespace
}  // namespace core
