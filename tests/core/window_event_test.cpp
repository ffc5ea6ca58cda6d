#include "core/window_event.h"

#include <gtest/gtest.h>

#include "tests/core/case_name.h"

namespace core {
namespace {

using K = WindowEventKind;
using M = EventVerdict::Memory;

struct FilterCase {
    const char* name;
    WindowEventFacts facts;
    std::uint32_t news;
    M remember;
};

// The baseline is an existing top-level window; rows vary it through the arguments or through
// With, and fields not named here keep their defaults.
WindowEventFacts Window(K kind, bool could_carry_shadow = true) {
    return {
        .Kind = kind, .WholeWindow = true, .Exists = true, .TopLevel = true, .CouldCarryShadow = could_carry_shadow};
}

// Leaves Exists, TopLevel and CouldCarryShadow at their defaults, so KnownIrrelevant is what
// separates the two destroy rows: without it the news is Change, with it 0.
WindowEventFacts Gone(K kind, bool known_irrelevant = false) {
    return {.Kind = kind, .WholeWindow = true, .KnownIrrelevant = known_irrelevant};
}

// Works on its own copy of the facts. The pointer to member lets one helper set any bool field,
// such as Own or TopLevel.
WindowEventFacts With(WindowEventFacts facts, bool WindowEventFacts::*field, bool value) {
    facts.*field = value;
    return facts;
}

constexpr std::uint32_t D = news::Delivered;

class FilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, WakesTheEngineOnlyForWindowsThatMayGainOrLoseAShadow) {
    const EventVerdict verdict = FilterWindowEvent(GetParam().facts);
    EXPECT_EQ(verdict.News, GetParam().news);
    EXPECT_EQ(verdict.Remember, GetParam().remember);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilterTest,
    testing::Values(
        FilterCase{"a window is shown", Window(K::Show), news::Change | D, M::Forget},
        FilterCase{"a window is made", Window(K::Create), news::Change, M::Forget},
        FilterCase{"a tooltip is made", Window(K::Create, false), 0, M::Irrelevant},
        FilterCase{"a tooltip is shown", Window(K::Show, false), D, M::Irrelevant},
        FilterCase{"a known tooltip is hidden", With(Window(K::Hide, false), &WindowEventFacts::KnownIrrelevant, true),
                   D, M::Keep},
        FilterCase{"a gone tooltip's or control's destroy", Gone(K::Destroy, true), 0, M::Forget},
        FilterCase{"a window we shadow is hidden", Window(K::Hide, false), news::Change | D, M::Keep},
        FilterCase{"a destroy that comes after the window", Gone(K::Destroy), news::Change, M::Forget},
        FilterCase{"a hide that comes after the window", Gone(K::Hide), news::Change | D, M::Keep},
        FilterCase{"a show that comes after the window", Gone(K::Show), D, M::Keep},
        FilterCase{"minimized", Window(K::MinimizeStart), news::Change, M::Keep},
        FilterCase{"restored", Window(K::MinimizeEnd), news::Change, M::Forget},
        FilterCase{"cloaked by a desktop switch", Window(K::Cloaked), news::Change, M::Keep},
        FilterCase{"uncloaked", Window(K::Uncloaked), news::Change, M::Forget},
        FilterCase{"the focus moves", Window(K::Foreground, false), news::Foreground | D, M::Keep},
        FilterCase{"a drag starts", Window(K::MoveSizeStart), news::Location, M::Forget},
        FilterCase{"a dragged window moves", Window(K::Location), news::Location | D, M::Forget},
        FilterCase{"a drag ends", Window(K::MoveSizeEnd), news::Location, M::Forget},
        FilterCase{"a tooltip moves", Window(K::Location, false), D, M::Keep},
        FilterCase{"the cursor or a caret moves", With(Window(K::Location), &WindowEventFacts::WholeWindow, false), 0,
                   M::Keep},
        FilterCase{"a control inside a window is shown", With(Window(K::Show), &WindowEventFacts::TopLevel, false), 0,
                   M::Irrelevant},
        FilterCase{"a control inside a window moves", With(Window(K::Location), &WindowEventFacts::TopLevel, false),
                   0, M::Keep},
        FilterCase{"our own settings window is shown: news, but no proof that others' events come",
                   With(Window(K::Show), &WindowEventFacts::OwnProcess, true), news::Change, M::Forget},
        FilterCase{"one of our own strips", With(Window(K::Show), &WindowEventFacts::OurStrip, true), 0, M::Keep}),
    CaseName());

TEST(IrrelevantWindows, RemembersTheLatestAndForgetsTheOldest) {
    IrrelevantWindows windows;
    // Fills the memory with 256 handles; 1 must still be there afterwards, and the 257th pushes it
    // out.
    for (WindowHandle w = 1; w <= 256; ++w) {
        windows.Remember(w);
    }
    EXPECT_TRUE(windows.Contains(1));
    windows.Remember(257);
    EXPECT_FALSE(windows.Contains(1)) << "the oldest made room";
    EXPECT_TRUE(windows.Contains(257));
    EXPECT_TRUE(windows.Contains(2));
    windows.Forget(2);
    EXPECT_FALSE(windows.Contains(2));
    EXPECT_FALSE(windows.Contains(0)) << "no window is handle 0";
}


}  // namespace
}  // namespace core
