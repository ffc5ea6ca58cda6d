#include "core/window_list_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/process_name_source.h"
#include "core/window_list_view.h"
#include "core/window_program.h"

#include "tests/core/case_name.h"
#include "tests/core/language_scope.h"
#include "tests/core/sim_desktop.h"

namespace core {
namespace {

// A visible overlapped window, sizable.
constexpr std::uint32_t Sizable = 0x14CF0000;

class WindowListModelTest : public testing::Test {
protected:
    // Windows go below those already added, so the order of the calls is the z-order, topmost
    // first. Fields without a parameter are changed through the returned reference, before the
    // Refresh that is to read them.
    SimWindow& AddWindow(WindowHandle handle, std::u16string class_name = u"Notepad", std::uint32_t style = Sizable) {
        return source.AddWindow({.Handle = handle,
                                 .ClassName = std::move(class_name),
                                 .WindowText = u"Caption",
                                 .Style = style,
                                 .WindowRect = {10, 20, 310, 220},
                                 .ClientRect = {0, 0, 284, 161}});
    }

    void MoveToTop(WindowHandle handle) {
        // A copy, not a reference: the data must survive the removal on the next line to be
        // inserted again.
        const SimWindow window = source.Window(handle);
        source.DestroyWindow(handle);
        source.AddWindowOnTop(window);
    }

    // Null means the handle has no item at all. A gone window still has one, so a non-null result
    // says nothing about Active.
    const TWHItem* Item(WindowHandle handle) const {
        std::size_t index = 0;
        return model.WindowList().Find(handle, index) ? &model.WindowList().GetWHITems(index) : nullptr;
    }

    // Handles in row order, rows of gone windows included.
    std::vector<WindowHandle> ViewOrder() const {
        std::vector<WindowHandle> order;
        for (std::size_t i = 0; i < model.VList().Count(); ++i) {
            order.push_back(model.VList().GetWHITems(i).Handle);
        }
        return order;
    }

    std::vector<std::int32_t> IDs(std::initializer_list<WindowHandle> handles) const {
        std::vector<std::int32_t> ids;
        for (const WindowHandle handle : handles) {
            // A missing window gives -1, which is no valid number, so the comparison fails with a
            // readable list instead of reading through null.
            ids.push_back(Item(handle) != nullptr ? Item(handle)->ID : -1);
        }
        return ids;
    }

    // Declared before the model, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the desktop exists for the model's whole life.
    SimDesktop source;
    TWindowListModel model{source};
};

// Five windows are added but only three are listed, so the numbers run 0, 1, 2 and the counter
// stands at 3, the next one to give. Handles are out of numeric order on purpose: a view sorted by
// handle would start with 0x100.
TEST_F(WindowListModelTest, NumbersTheListedWindowsFromTheTopAndGoesOnNextPass) {
    AddWindow(0x300);
    AddWindow(0x150, u"Hidden", Sizable & ~style::Visible);
    AddWindow(0x200, u"TFormDusklet_1");
    AddWindow(0x100);
    AddWindow(0x250);
    model.Refresh();
    // Skipped windows take no number.
    EXPECT_EQ(IDs({0x300, 0x100, 0x250}), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(ViewOrder(), (std::vector<WindowHandle>{0x300, 0x100, 0x250}));
    EXPECT_EQ(model.WindowList().Count(), 3u);
    EXPECT_EQ(model.IDCounter(), 3);

    // The z-order of the listed windows is now 0x250, 0x300, 0x100. The second pass goes on from 3
    // and renumbers each of them, moved or not, giving 3, 4, 5.
    MoveToTop(0x250);
    model.Refresh();
    EXPECT_EQ(IDs({0x250, 0x300, 0x100}), (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_EQ(ViewOrder(), (std::vector<WindowHandle>{0x250, 0x300, 0x100}));
}

TEST_F(WindowListModelTest, ItemHoldsWhatTheLastPassRead) {
    source.AddWindow({.Handle = 0x100,
                      .ClassName = u"Notepad",
                      .WindowText = u"無題 - メモ帳",
                      .Style = 0x94C80000,
                      .ExStyle = 0x00000100,
                      .WindowRect = {-8, -8, 1928, 1048},
                      .ClientRect = {0, 0, 1920, 1017}});
    model.Refresh();
    // The pointer is kept across the second Refresh below. This works only while the model updates
    // an item in place, which the test checks by looking the handle up again.
    const TWHItem* item = Item(0x100);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Handle, 0x100u);
    EXPECT_EQ(item->ClassName, u"Notepad");
    EXPECT_EQ(item->WindowText, u"無題 - メモ帳");
    EXPECT_EQ(item->WS, 0x94C80000u);
    EXPECT_EQ(item->WSEX, 0x00000100u);
    EXPECT_EQ(item->Rect, (Rect{-8, -8, 1928, 1048}));
    EXPECT_EQ(item->CRect, (Rect{0, 0, 1920, 1017}));
    EXPECT_TRUE(item->Active);

    // Every field read above except the handle, the class name and Active gets a new value, so a
    // field left over from the first pass would show.
    auto& window = source.Window(0x100);
    window.WindowText = u"memo.txt - メモ帳";
    window.Style = 0x14CF0000;
    window.ExStyle = 0x00000008;
    window.WindowRect = {100, 100, 500, 400};
    window.ClientRect = {0, 0, 384, 261};
    model.Refresh();
    // The same item, brought up to date.
    EXPECT_EQ(Item(0x100), item);
    EXPECT_EQ(item->WindowText, u"memo.txt - メモ帳");
    EXPECT_EQ(item->WS, 0x14CF0000u);
    EXPECT_EQ(item->WSEX, 0x00000008u);
    EXPECT_EQ(item->Rect, (Rect{100, 100, 500, 400}));
    EXPECT_EQ(item->CRect, (Rect{0, 0, 384, 261}));
}

struct ListedCase {
    // Also becomes the last part of the test's name, so it must be unique within the table and
    // hold only characters GoogleTest accepts there.
    const char* name;
    // GoogleTest finds this through the argument's type and prints the name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const ListedCase& c, std::ostream* os) { *os << c.name; }
    std::u16string class_name;
    std::uint32_t style;
    bool listed;
};

class WindowListListedTest : public WindowListModelTest, public testing::WithParamInterface<ListedCase> {};

// Each case has a single window, so the view must hold one row or none. Checking the list and the
// view separately catches an item that is stored without a row.
TEST_P(WindowListListedTest, OnlyTheVisibleBitAndTheStripClassDecide) {
    const auto& c = GetParam();
    AddWindow(0x100, c.class_name, c.style);
    model.Refresh();
    EXPECT_EQ(Item(0x100) != nullptr, c.listed);
    EXPECT_EQ(model.VList().Count(), c.listed ? 1u : 0u);
}

// The class name has to match as a whole and in the same case: one character less or more, or
// lower case, leaves the window listed. The style of the four strip cases has the visible bit set,
// so only the name can decide there.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowListListedTest,
    testing::Values(ListedCase{"Visible", u"Notepad", Sizable, true},
                    ListedCase{"VisibleBitAlone", u"Notepad", style::Visible, true},
                    ListedCase{"Hidden", u"Notepad", Sizable & ~style::Visible, false},
                    ListedCase{"MinimizedButVisible", u"Notepad", Sizable | style::Minimize, true},
                    ListedCase{"MinimizedAndHidden", u"Notepad", (Sizable | style::Minimize) & ~style::Visible, false},
                    ListedCase{"StripClass", u"TFormDusklet_1", 0x94000000, false},
                    ListedCase{"StripClassOtherCase", u"tformdusklet_1", 0x94000000, true},
                    ListedCase{"StripClassPrefix", u"TFormDusklet_", 0x94000000, true},
                    ListedCase{"StripClassLonger", u"TFormDusklet_10", 0x94000000, true},
                    // Every window has a class name: a read that gives none met a window that has gone.
                    ListedCase{"NoClassName", u"", Sizable, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A window the system keeps off the screen though it is shown (another
// virtual desktop, a suspended app) is listed in its place, its state telling
// it apart from the windows on the screen, until it is back.
struct CloakCase {
    const char* name;
    friend void PrintTo(const CloakCase& c, std::ostream* os) { *os << c.name; }
    Language language;
    std::u16string state;
};

class WindowListModelCloakTest : public WindowListModelTest, public testing::WithParamInterface<CloakCase> {
protected:
    std::u16string StateOf(WindowHandle handle) const {
        return Item(handle) != nullptr ? WindowListCellText(*Item(handle), ColumnState) : u"(not listed)";
    }
};

TEST_P(WindowListModelCloakTest, ACloakedWindowIsListedInItsPlaceAndMarkedUntilItIsBack) {
    const LanguageScope language(GetParam().language);
    AddWindow(0x300);
    AddWindow(0x200, u"ApplicationFrameWindow").Cloaked = true;
    AddWindow(0x100);
    model.Refresh();
    EXPECT_EQ(ViewOrder(), (std::vector<WindowHandle>{0x300, 0x200, 0x100}));
    EXPECT_EQ(StateOf(0x200), GetParam().state);
    EXPECT_EQ(StateOf(0x300), u"");
    EXPECT_EQ(StateOf(0x100), u"");
    EXPECT_TRUE(Item(0x200)->Active);

    source.Window(0x200).Cloaked = false;
    source.Window(0x100).Cloaked = true;
    model.Refresh();
    EXPECT_EQ(StateOf(0x200), u"");
    EXPECT_EQ(StateOf(0x100), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowListModelCloakTest,
                         testing::Values(CloakCase{"Japanese", Language::Japanese, u"クローク中"},
                                         CloakCase{"English", Language::English, u"Cloaked"}),
                         CaseName());

// Ways for a window to drop to the greyed rows, and to come back under
// the same handle.
struct WindowListLeaveCase {
    const char* name;
    friend void PrintTo(const WindowListLeaveCase& c, std::ostream* os) { *os << c.name; }
    // Plain function pointers are enough, because the lambdas in the table capture nothing and get
    // the desktop and the window as arguments.
    void (*leave)(SimDesktop& source, WindowHandle window);
    void (*back)(SimDesktop& source, const SimWindow& window);
    // The expected rows after the return. They differ by case, since a window that was only hidden
    // keeps its place in the z-order while one added again starts at the bottom.
    std::vector<WindowHandle> back_order;
};

class WindowListLeaveTest : public WindowListModelTest, public testing::WithParamInterface<WindowListLeaveCase> {};

// The first pass gives 0, 1, 2, so the middle window has 1. The second gives 3 and 4 to the two
// that remain, and the gone window keeps its 1. The third therefore starts at 5: the returned
// window gets 6 if it was hidden, 7 if it was added again at the bottom.
TEST_P(WindowListLeaveTest, GoneWindowStaysInactiveWithItsLastDataAndComesBackActive) {
    AddWindow(0x100);
    auto& middle = AddWindow(0x200, u"Middle");
    middle.WindowText = u"last caption";
    middle.ExStyle = 0x00040000;
    middle.WindowRect = {5, 6, 70, 80};
    AddWindow(0x300);
    model.Refresh();
    // Taken by value while the window still exists, since three of the four cases destroy it and
    // need this data to bring it back.
    const SimWindow seen = source.Window(0x200);
    const std::int32_t first_id = Item(0x200)->ID;

    GetParam().leave(source, 0x200);
    model.Refresh();
    // Looked up again after the pass, then held over the next one to show that the returning
    // window revives this very item and gets no second one.
    const TWHItem* item = Item(0x200);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->Active);
    EXPECT_EQ(item->ID, first_id);
    EXPECT_EQ(item->ClassName, u"Middle");
    EXPECT_EQ(item->WindowText, u"last caption");
    EXPECT_EQ(item->WS, Sizable);
    EXPECT_EQ(item->WSEX, 0x00040000u);
    EXPECT_EQ(item->Rect, (Rect{5, 6, 70, 80}));
    // Every item keeps a row; the gone ones below the active ones.
    EXPECT_EQ(model.WindowList().Count(), 3u);
    EXPECT_EQ(ViewOrder(), (std::vector<WindowHandle>{0x100, 0x300, 0x200}));

    GetParam().back(source, seen);
    model.Refresh();
    EXPECT_TRUE(item->Active);
    EXPECT_EQ(Item(0x200), item);
    // Numbered in this pass: above every number of the passes before.
    EXPECT_GE(item->ID, 5);
    EXPECT_EQ(model.WindowList().Count(), 3u);
    EXPECT_EQ(ViewOrder(), GetParam().back_order);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowListLeaveTest,
    testing::Values(WindowListLeaveCase{
                        "Hidden",
                        [](SimDesktop& s, WindowHandle w) { s.Window(w).Style &= ~style::Visible; },
                        [](SimDesktop& s, const SimWindow& w) { s.Window(w.Handle).Style |= style::Visible; },
                        {0x100, 0x200, 0x300}},
                    WindowListLeaveCase{"Destroyed",
                                        [](SimDesktop& s, WindowHandle w) { s.DestroyWindow(w); },
                                        [](SimDesktop& s, const SimWindow& w) { s.AddWindow(w); },
                                        {0x100, 0x300, 0x200}},
                    WindowListLeaveCase{"TurnedIntoAStrip",
                                        [](SimDesktop& s, WindowHandle w) {
                                            s.DestroyWindow(w);
                                            s.AddWindow(
                                                {.Handle = w, .ClassName = u"TFormDusklet_1", .Style = 0x94000000});
                                        },
                                        [](SimDesktop& s, const SimWindow& w) {
                                            s.DestroyWindow(w.Handle);
                                            s.AddWindow(w);
                                        },
                                        {0x100, 0x300, 0x200}},
                    WindowListLeaveCase{"GoneDuringTheEnumeration",
                                        [](SimDesktop& s, WindowHandle w) {
                                            s.BeforeVisit = [&s, w](WindowHandle visited) {
                                                if (visited == w) {
                                                    s.DestroyWindow(w);
                                                }
                                            };
                                        },
                                        [](SimDesktop& s, const SimWindow& w) {
                                            s.BeforeVisit = nullptr;
                                            s.AddWindow(w);
                                        },
                                        {0x100, 0x300, 0x200}}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows fit one rule: active items by rising number, then gone ones by falling number. After
// three passes 0x400 holds 7 from the second pass and 0x200 holds 1 from the first, so 0x400
// stands above 0x200.
TEST_F(WindowListModelTest, AmongGoneWindowsTheLastSeenComesFirst) {
    for (const WindowHandle handle : {0x100, 0x200, 0x300, 0x400, 0x500}) {
        AddWindow(handle);
    }
    model.Refresh();
    source.DestroyWindow(0x200);
    model.Refresh();
    source.DestroyWindow(0x400);
    model.Refresh();
    EXPECT_EQ(ViewOrder(), (std::vector<WindowHandle>{0x100, 0x300, 0x500, 0x400, 0x200}));

    // Gone in one pass: the one lower in that pass's z-order was seen later.
    source.DestroyWindow(0x100);
    // In the third pass 0x100 got 9 and 0x300 got 10. Falling order puts 0x300 first, and both
    // stand above 0x400 with 7 and 0x200 with 1.
    source.DestroyWindow(0x300);
    model.Refresh();
    EXPECT_EQ(ViewOrder(), (std::vector<WindowHandle>{0x500, 0x300, 0x100, 0x400, 0x200}));
}

// Handles are the only key, so a new window under an old handle cannot be told from the old one
// returning. Its data must replace all of the old, the class name included.
TEST_F(WindowListModelTest, ReusedHandleTakesOverTheOldItem) {
    AddWindow(0x100, u"Old").WindowRect = {1, 2, 3, 4};
    model.Refresh();
    source.DestroyWindow(0x100);
    model.Refresh();

    source.AddWindow({.Handle = 0x100,
                      .ClassName = u"New",
                      .WindowText = u"new caption",
                      .Style = style::Visible,
                      .WindowRect = {40, 50, 60, 70},
                      .ClientRect = {0, 0, 20, 20}});
    model.Refresh();
    // Asserted, not just expected, because index 0 is read next. A count of 2 would mean the old
    // item was left beside a new one.
    ASSERT_EQ(model.WindowList().Count(), 1u);
    const TWHItem& item = model.WindowList().GetWHITems(0);
    EXPECT_TRUE(item.Active);
    EXPECT_EQ(item.ClassName, u"New");
    EXPECT_EQ(item.WindowText, u"new caption");
    EXPECT_EQ(item.WS, style::Visible);
    EXPECT_EQ(item.WSEX, 0u);
    EXPECT_EQ(item.Rect, (Rect{40, 50, 60, 70}));
    EXPECT_EQ(item.CRect, (Rect{0, 0, 20, 20}));
}

struct CutCase {
    const char* name;
    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
    std::u16string text;
    std::u16string kept;
};

class WindowListCutTest : public WindowListModelTest, public testing::WithParamInterface<CutCase> {};

// The same text serves as class name and caption, so both reads are held to the same limit and the
// same treatment of a split pair.
TEST_P(WindowListCutTest, ClassNameAndCaptionKeepAtMost254Characters) {
    const auto& c = GetParam();
    AddWindow(0x100, c.text).WindowText = c.text;
    model.Refresh();
    ASSERT_NE(Item(0x100), nullptr);
    EXPECT_EQ(Item(0x100)->ClassName, c.kept);
    EXPECT_EQ(Item(0x100)->WindowText, c.kept);
}

std::u16string Text(std::size_t length, char16_t c = u'a') {
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i) {
        // The letters run from a to z and start over, so a cut at the wrong place or a shifted
        // copy changes the text. Text(254) is the start of Text(255), which makes it the expected
        // result for longer input.
        text += static_cast<char16_t>(c + i % 26);
    }
    return text;
}

// One character outside the basic plane: two code units.
const std::u16string Grin = u"\U0001F600";

// With 252 letters the pair fills units 252 and 253 and fits exactly, so only the z is lost. With
// 253 its first half would be unit 253 and its second half lies past the limit, so both go and 253
// units remain.
INSTANTIATE_TEST_SUITE_P(Table, WindowListCutTest,
                         testing::Values(CutCase{"Short", u"x", u"x"}, CutCase{"Length253", Text(253), Text(253)},
                                         CutCase{"Length254", Text(254), Text(254)},
                                         CutCase{"Length255", Text(255), Text(254)},
                                         CutCase{"Length1000", Text(1000), Text(254)},
                                         CutCase{"PairEndsAt254", Text(252) + Grin + u"z", Text(252) + Grin},
                                         // Half a character would be garbage in the list and on the clipboard.
                                         CutCase{"PairAcrossTheCut", Text(253) + Grin, Text(253)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Numbers cannot rise for ever in 32 bits, yet the row order rests on them. The test drives a
// model over the end of the range and asks only that the order holds and the numbers stay valid,
// not which numbers come out.
TEST_F(WindowListModelTest, NumbersNeverRunPastTheirRangeAndKeepTheOrder) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // The first pass uses Max - 6 to Max - 2 for its five windows. The second needs four numbers
    // when only Max - 1 and Max are left.
    TWindowListModel near_end(source, Max - 6);
    for (const WindowHandle handle : {0x100, 0x200, 0x300, 0x400, 0x500}) {
        AddWindow(handle);
    }
    // Does what ViewOrder does, but for the local model; the fixture's own model takes no part
    // here.
    const auto view = [&near_end] {
        std::vector<WindowHandle> order;
        for (std::size_t i = 0; i < near_end.VList().Count(); ++i) {
            order.push_back(near_end.VList().GetWHITems(i).Handle);
        }
        return order;
    };
    near_end.Refresh();
    EXPECT_EQ(view(), (std::vector<WindowHandle>{0x100, 0x200, 0x300, 0x400, 0x500}));

    // The range ends inside this pass, with a gone window among the numbered ones.
    source.DestroyWindow(0x200);
    near_end.Refresh();
    EXPECT_EQ(view(), (std::vector<WindowHandle>{0x100, 0x300, 0x400, 0x500, 0x200}));
    source.DestroyWindow(0x400);
    // 0x400 was last seen a pass later than 0x200, so it must stay above it even though the range
    // ended between their numbers.
    near_end.Refresh();
    EXPECT_EQ(view(), (std::vector<WindowHandle>{0x100, 0x300, 0x500, 0x400, 0x200}));

    MoveToTop(0x500);
    near_end.Refresh();
    EXPECT_EQ(view(), (std::vector<WindowHandle>{0x500, 0x100, 0x300, 0x400, 0x200}));
    // No number may be negative, as an overflow would make it, and the counter must lie above each
    // one, those of gone items too, or a later pass could give a number twice.
    for (std::size_t i = 0; i < near_end.WindowList().Count(); ++i) {
        EXPECT_GE(near_end.WindowList().GetWHITems(i).ID, 0);
        EXPECT_LT(near_end.WindowList().GetWHITems(i).ID, near_end.IDCounter());
    }
}

// The system's answers about processes, as a table; a pid not in it is one
// whose name the system refuses to tell. Counts every question.
class TableProcessNames final : public ProcessNameSource {
public:
    std::u16string ExecutableName(std::uint32_t pid) override {
        // Counted before the lookup, so refused questions count too. A pid never asked about has
        // no entry at all, which lets a test compare the whole map.
        ++reads[pid];
        const auto found = names.find(pid);
        return found != names.end() ? found->second : std::u16string();
    }

    std::map<std::uint32_t, std::u16string> names;
    std::map<std::uint32_t, int> reads;
};

using ProgramList = std::vector<std::pair<std::uint32_t, std::u16string>>;

class WindowListProgramTest : public WindowListModelTest {
protected:
    // The pid is set after the window is added, which is early enough because the model reads it
    // only in Refresh.
    SimWindow& AddProgramWindow(WindowHandle handle, std::uint32_t pid) {
        SimWindow& window = AddWindow(handle);
        window.ProcessId = pid;
        return window;
    }

    const TWHItem* ProgramItem(WindowHandle handle) const {
        std::size_t index = 0;
        return with_programs.WindowList().Find(handle, index) ? &with_programs.WindowList().GetWHITems(index) : nullptr;
    }

    // (ProcessId, ProcessName) of each item, as the two columns show them.
    ProgramList Programs(std::initializer_list<WindowHandle> handles) const {
        ProgramList programs;
        for (const WindowHandle handle : handles) {
            const TWHItem* item = ProgramItem(handle);
            // A missing item yields a pid and a name that no test uses, so it cannot be mistaken
            // for a listed window with an unknown program, which gives 0 or an empty name.
            programs.emplace_back(item != nullptr ? item->ProcessId : 99999u,
                                  item != nullptr ? item->ProcessName : u"(not listed)");
        }
        return programs;
    }

    // Declared before the model that takes its address, so it is destroyed after it.
    TableProcessNames names;
    TWindowListModel with_programs{source, &names};
};

// Two windows share pid 1200, so one question must serve both within a pass, and its answer must
// last over the passes that follow.
TEST_F(WindowListProgramTest, AsksForEachProgramOnceWhileItsWindowsStayListed) {
    names.names = {{1200, u"notepad.exe"}, {3400, u"explorer.exe"}};
    AddProgramWindow(0x100, 1200);
    AddProgramWindow(0x200, 3400);
    AddProgramWindow(0x300, 1200);
    // Protected processes refuse even the least access.
    AddProgramWindow(0x400, 560);
    for (int pass = 0; pass < 3; ++pass) {
        with_programs.Refresh();
        EXPECT_EQ(Programs({0x100, 0x200, 0x300, 0x400}),
                  (ProgramList{{1200, u"notepad.exe"}, {3400, u"explorer.exe"}, {1200, u"notepad.exe"}, {560, u""}}));
    }
    // A refused answer is kept as well: the next pass would be refused again.
    EXPECT_EQ(names.reads, (std::map<std::uint32_t, int>{{560, 1}, {1200, 1}, {3400, 1}}));

    // A program that goes on with fewer windows is not asked again.
    source.DestroyWindow(0x100);
    // Pid 1200 is still seen through 0x300, so its answer stays in use.
    with_programs.Refresh();
    EXPECT_EQ(names.reads, (std::map<std::uint32_t, int>{{560, 1}, {1200, 1}, {3400, 1}}));
}

// An answer lasts only while each pass meets the pid. 1200 is missing from the second pass and
// asked again in the third; 3400 is missing from the third and asked again in the fourth. That
// makes two questions for each.
TEST_F(WindowListProgramTest, AProcessIdMissingFromAPassIsAskedAgainWhenItReturns) {
    names.names = {{1200, u"notepad.exe"}, {3400, u"explorer.exe"}};
    AddProgramWindow(0x100, 1200);
    AddProgramWindow(0x200, 3400);
    with_programs.Refresh();

    // Notepad ends; while its id is free, another program gets it.
    source.DestroyWindow(0x100);
    with_programs.Refresh();
    names.names[1200] = u"calc.exe";
    // A new handle, so that the item of 0x100 stays gone and can be checked for its old program at
    // the end.
    AddProgramWindow(0x500, 1200);
    // A hidden window leaves its program unseen just the same.
    source.Window(0x200).Style &= ~style::Visible;
    with_programs.Refresh();
    source.Window(0x200).Style |= style::Visible;
    with_programs.Refresh();

    EXPECT_EQ(Programs({0x500, 0x200}), (ProgramList{{1200, u"calc.exe"}, {3400, u"explorer.exe"}}));
    EXPECT_EQ(names.reads, (std::map<std::uint32_t, int>{{1200, 2}, {3400, 2}}));
    // The gone window keeps the program it had when last seen.
    ASSERT_NE(ProgramItem(0x100), nullptr);
    EXPECT_FALSE(ProgramItem(0x100)->Active);
    EXPECT_EQ(Programs({0x100}), (ProgramList{{1200, u"notepad.exe"}}));
}

TEST_F(WindowListProgramTest, GoneWindowKeepsItsProgramAndAReusedHandleTakesTheNewOne) {
    names.names = {{1200, u"notepad.exe"}, {7700, u"mspaint.exe"}};
    AddProgramWindow(0x100, 1200);
    with_programs.Refresh();
    source.DestroyWindow(0x100);
    with_programs.Refresh();
    // By this second pass the pid has been missing for a whole pass, so the name must come from
    // the item itself and not from a remembered answer.
    with_programs.Refresh();
    ASSERT_NE(ProgramItem(0x100), nullptr);
    EXPECT_FALSE(ProgramItem(0x100)->Active);
    EXPECT_EQ(Programs({0x100}), (ProgramList{{1200, u"notepad.exe"}}));

    AddProgramWindow(0x100, 7700);
    with_programs.Refresh();
    EXPECT_EQ(Programs({0x100}), (ProgramList{{7700, u"mspaint.exe"}}));
}

TEST_F(WindowListProgramTest, NoProgramForAWindowWithoutAProcessOrAModelWithoutASource) {
    // The entry for 0 is a trap: a question about it would show both in the name and in the
    // counts.
    names.names = {{0, u"never asked"}, {1200, u"notepad.exe"}};
    AddProgramWindow(0x100, 0);
    AddProgramWindow(0x200, 1200);
    with_programs.Refresh();
    model.Refresh();
    // No window belongs to process 0: a read of 0 means the window went.
    EXPECT_EQ(Programs({0x100, 0x200}), (ProgramList{{0, u""}, {1200, u"notepad.exe"}}));
    EXPECT_EQ(names.reads, (std::map<std::uint32_t, int>{{1200, 1}}));
    // The plain model reads no program at all.
    ASSERT_NE(Item(0x200), nullptr);
    // The window has pid 1200 on the desktop, so 0 here shows that the pid is not read either when
    // there is no source of names.
    EXPECT_EQ(Item(0x200)->ProcessId, 0u);
    EXPECT_EQ(Item(0x200)->ProcessName, u"");
}

// The same program as the shadow rules see: the app a packaged app's frame
// shows, not the system process that draws every such frame.
TEST_F(WindowListProgramTest, PackagedAppsFrameShowsItsApp) {
    names.names = {{4000, u"ApplicationFrameHost.exe"}, {4100, u"CalculatorApp.exe"}};
    AddProgramWindow(0x100, 4000).ClassName = PackagedFrameClassName;
    source.AddChild(0x100, {.Handle = 0x101, .ClassName = std::u16string(PackagedAppClassName), .ProcessId = 4100});
    AddProgramWindow(0x200, 4000).ClassName = PackagedFrameClassName;  // still empty
    with_programs.Refresh();
    EXPECT_EQ(Programs({0x100, 0x200}),
              (ProgramList{{4100, u"CalculatorApp.exe"}, {4000, u"ApplicationFrameHost.exe"}}));
}

}  // namespace
}  // namespace core
