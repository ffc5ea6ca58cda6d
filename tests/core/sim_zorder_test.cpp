// The simulated desktop's z-order keeps Windows' rules for topmost and owned
// windows: the engine's strips are judged against them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/core/sim_desktop.h"

namespace core {
namespace {

constexpr std::uint32_t kVisible = 0x10C00000;
constexpr std::uint32_t kExTopmost = 0x00000008;
constexpr WindowHandle A = 0xA0, B = 0xB0, C = 0xC0, D = 0xD0;

SimWindow Plain(WindowHandle handle, bool topmost = false, WindowHandle owner = 0) {
    return {.Handle = handle,
            .ClassName = u"Notepad",
            .Style = kVisible,
            .ExStyle = topmost ? kExTopmost : 0u,
            .WindowRect = {0, 0, 100, 100},
            .Owner = owner};
}

struct ZOrderCase {
    const char* name;
    friend void PrintTo(const ZOrderCase& c, std::ostream* os) { *os << c.name; }
    std::vector<WindowHandle> topmost;  // of A, B, C, added in this order at the bottom
    std::function<void(SimDesktop&)> act;
    std::vector<WindowHandle> order;
    std::vector<WindowHandle> topmost_after;
};

class SimZOrderTest : public testing::TestWithParam<ZOrderCase> {};

TEST_P(SimZOrderTest, KeepsWindowsRules) {
    const auto& c = GetParam();
    SimDesktop desktop;
    for (const WindowHandle w : {A, B, C}) {
        desktop.AddWindow(Plain(w, std::find(c.topmost.begin(), c.topmost.end(), w) != c.topmost.end()));
    }
    c.act(desktop);
    EXPECT_EQ(desktop.ZOrder(), c.order);
    std::vector<WindowHandle> topmost;
    for (const WindowHandle w : desktop.ZOrder()) {
        if ((desktop.ExStyle(w) & kExTopmost) != 0) {
            topmost.push_back(w);
        }
    }
    EXPECT_EQ(topmost, c.topmost_after);
    EXPECT_EQ(desktop.ZOrderRuleBroken(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SimZOrderTest,
    testing::Values(
        ZOrderCase{"NothingDone", {}, [](SimDesktop&) {}, {A, B, C}, {}},
        ZOrderCase{"TopmostAddedAtTheBottomStaysAboveTheOthers", {C}, [](SimDesktop&) {}, {C, A, B}, {C}},
        ZOrderCase{"NewWindowOnTopComesBelowTheTopmostOnes",
                   {A},
                   [](SimDesktop& d) { d.AddWindowOnTop(Plain(D)); },
                   {A, D, B, C},
                   {A}},
        ZOrderCase{"PlacedBelowATopmostWindowBecomesTopmost",
                   {A},
                   [](SimDesktop& d) { d.StackBelow(C, A); },
                   {A, C, B},
                   {A, C}},
        ZOrderCase{"PlacedBelowAWindowThatIsNotStopsBeingTopmost",
                   {A, B},
                   [](SimDesktop& d) { d.StackBelow(A, C); },
                   {B, C, A},
                   {B}},
        ZOrderCase{"PlacedAboveATopmostWindowBecomesTopmost",
                   {A},
                   [](SimDesktop& d) { d.StackAbove(C, A); },
                   {C, A, B},
                   {C, A}},
        ZOrderCase{"LeavingAlwaysOnTopGoesBelowTheTopmostOnes",
                   {A, B},
                   [](SimDesktop& d) { d.SetTopmost(A, false); },
                   {B, A, C},
                   {B}},
        ZOrderCase{"MadeTopmostGoesToTheTop", {}, [](SimDesktop& d) { d.SetTopmost(C, true); }, {C, A, B}, {C}},
        ZOrderCase{"RaisedStaysBelowTheTopmostOnes", {A}, [](SimDesktop& d) { d.Raise(C); }, {A, C, B}, {A}},
        ZOrderCase{"GivenAnOwnerGoesDirectlyAboveIt",
                   {},
                   [](SimDesktop& d) { EXPECT_TRUE(d.SetOwner(A, C)); },
                   {B, A, C},
                   {}},
        ZOrderCase{"OwnedOfATopmostOwnerIsTopmost",
                   {A},
                   [](SimDesktop& d) { EXPECT_TRUE(d.SetOwner(C, A)); },
                   {C, A, B},
                   {C, A}},
        ZOrderCase{"OwnedMovesWithItsOwner",
                   {},
                   [](SimDesktop& d) {
                       d.SetOwner(A, C);
                       d.Raise(C);
                   },
                   {A, C, B},
                   {}},
        ZOrderCase{"OwnedGoesNoLowerThanItsOwner",
                   {},
                   [](SimDesktop& d) {
                       d.SetOwner(A, B);
                       d.StackBelow(A, C);
                   },
                   {A, B, C},
                   {}},
        ZOrderCase{"RaisingAnOwnedWindowRaisesItsOwner",
                   {},
                   [](SimDesktop& d) {
                       d.SetOwner(B, C);
                       d.Raise(B);
                   },
                   {B, C, A},
                   {}},
        ZOrderCase{"OwnerMadeTopmostTakesItsOwnedWindows",
                   {},
                   [](SimDesktop& d) {
                       d.SetOwner(B, C);
                       d.SetTopmost(C, true);
                   },
                   {B, C, A},
                   {B, C}},
        ZOrderCase{"LosingTheOwnerKeepsThePlace",
                   {},
                   [](SimDesktop& d) {
                       d.SetOwner(A, C);
                       d.SetOwner(A, 0);
                       d.Raise(C);
                   },
                   {C, B, A},
                   {}},
        ZOrderCase{"AnOwnerCycleIsRefused",
                   {},
                   [](SimDesktop& d) {
                       d.SetOwner(A, B);
                       EXPECT_FALSE(d.SetOwner(B, A));
                   },
                   {A, B, C},
                   {}},
        ZOrderCase{"DestroyingAnOwnerDestroysWhatItOwns",
                   {},
                   [](SimDesktop& d) {
                       d.SetOwner(A, C);
                       d.DestroyWindow(C);
                   },
                   {B},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Strips follow the same rules: placed beneath a topmost window they are
// topmost, and they leave the band once placed beneath a window that left it.
TEST(SimZOrderStripTest, APlacedStripTakesItsTargetsBand) {
    SimDesktop desktop;
    desktop.AddWindow(Plain(A, true));
    desktop.AddWindow(Plain(B));
    auto strip = desktop.CreateStrip();
    strip->SetLook({});
    const Rect bounds = {0, 0, 10, 10};
    strip->SetShape({.Width = 10, .Height = 10});
    ASSERT_TRUE(desktop.PlaceStripBelow(*strip, A, bounds));
    EXPECT_EQ(desktop.ZOrder(), (std::vector<WindowHandle>{A, strip->Handle(), B}));
    EXPECT_NE(desktop.ExStyle(strip->Handle()) & kExTopmost, 0u);

    desktop.SetTopmost(A, false);
    EXPECT_EQ(desktop.ZOrder(), (std::vector<WindowHandle>{strip->Handle(), A, B}));
    ASSERT_TRUE(desktop.PlaceStripBelow(*strip, A, bounds));
    EXPECT_EQ(desktop.ZOrder(), (std::vector<WindowHandle>{A, strip->Handle(), B}));
    EXPECT_EQ(desktop.ExStyle(strip->Handle()) & kExTopmost, 0u);
    EXPECT_EQ(desktop.ZOrderRuleBroken(), "");
}

}  // namespace
}  // namespace core
