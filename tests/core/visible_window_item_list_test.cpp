#include "core/visible_window_item_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/sim_desktop.h"

namespace core {
namespace {

// A visible overlapped window, sizable.
constexpr std::uint32_t Sizable = 0x14CF0000;
// Popup, visible, clip-siblings, caption, system menu: a thin fixed frame.
constexpr std::uint32_t FixedDialog = 0x94C80000;
// The same bits as FixedDialog without caption and system menu. The list does not accept such a
// window, so tests use it to disturb the z-order without gaining an item.
constexpr std::uint32_t FramelessPopup = 0x94000000;
constexpr std::uint32_t ExTopmost = 0x00000008;

// Rect stores edges, not sizes: XYWH(85, 85, 430, 18) is {85, 85, 515, 103}.
Rect XYWH(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return {x, y, x + w, y + h};
}

// GoogleTest builds a new fixture for each test, so desktop, settings and list always start fresh.
class EngineTest : public testing::Test {
protected:
    // The comparer makes class names match regardless of case. The defaults are filled in after
    // the list has been built, which works because the list sees later changes to the settings;
    // several tests rely on that too.
    EngineTest() : settings(CompareTextOrdinalIgnoreCase) { SetDefaultSettings(settings); }
    // Runs after every test of this fixture and of those derived from it, so a misuse counted by
    // the desktop fails the test even if all its own expectations held.
    void TearDown() override { EXPECT_EQ(desktop.LookMisuses(), 0); }

    // A new window goes to the bottom of the z-order, so the window added first lies on top. The
    // client area is narrower than the window by the last argument; the geometry tests vary this
    // slack because it decides whether a thin frame is widened. The returned reference lets a test
    // adjust the window before the first pass.
    SimWindow& AddWindow(WindowHandle handle, Rect rect, std::uint32_t style = Sizable,
                         std::int32_t client_narrower_by = 16) {
        return desktop.AddWindow({.Handle = handle,
                                  .ClassName = u"Notepad",
                                  .Style = style,
                                  .WindowRect = rect,
                                  .ClientRect = {0, 0, static_cast<std::int32_t>(rect.Width() - client_narrower_by),
                                                 static_cast<std::int32_t>(rect.Height() - 39)}});
    }

    // Null means that the list has no item for the window, which differs from an item without
    // strips. Tests call this again after each pass, since items can go away in Update.
    TVisibleWindowItem* Item(WindowHandle window) {
        std::size_t index = 0;
        return list.Find(window, index) ? &list.GetVisibleWindowItem(index) : nullptr;
    }

    // The handles of the window's strips by slot; 0 for an empty slot.
    std::array<WindowHandle, 4> StripsOf(WindowHandle window) {
        // Slots run top, bottom, left, right. A window without an item gives the same four zeros
        // as an item without strips, so a test that means the second checks Item first.
        std::array<WindowHandle, 4> strips{};
        if (const auto* item = Item(window)) {
            for (std::size_t i = 0; i < 4; ++i) {
                const ShadowStrip* strip = item->FormShadow(kStripSides[i]);
                strips[i] = strip != nullptr ? strip->Handle() : 0;
            }
        }
        return strips;
    }

    // Needs all four strips to exist: each handle is looked up as it is, even a 0.
    std::array<Rect, 4> BoundsOf(WindowHandle window) {
        std::array<Rect, 4> bounds{};
        const auto strips = StripsOf(window);
        for (std::size_t i = 0; i < 4; ++i) {
            bounds[i] = desktop.Window(strips[i]).WindowRect;
        }
        return bounds;
    }

    // Adds up the counts kept by the strips themselves. ResetCounters leaves these alone, and they
    // go away with their strips, so a difference between two calls means something only while the
    // strips stay the same.
    int PlacementsOf(WindowHandle window) {
        int placements = 0;
        for (const WindowHandle strip : StripsOf(window)) {
            placements += desktop.Strip(strip).Placements;
        }
        return placements;
    }

    bool AllShown(WindowHandle window) {
        const auto strips = StripsOf(window);
        // A missing strip counts as not shown; testing for 0 first keeps the lookup from being
        // asked about a handle that does not exist.
        return std::all_of(strips.begin(), strips.end(),
                           [&](WindowHandle s) { return s != 0 && desktop.IsShown(s); });
    }

    // The four strips lie directly below the window, the right one nearest.
    void ExpectStackedBelow(WindowHandle window) {
        // ZOrder lists handles from front to back, so what lies below a window comes after it.
        const auto order = desktop.ZOrder();
        const auto at = std::find(order.begin(), order.end(), window);
        ASSERT_NE(at, order.end());
        const auto strips = StripsOf(window);
        // The window and its four strips span five places, from at to at + 5. Near the end of the
        // order the bound is cut to what is left, so missing strips give a shorter vector and a
        // failed comparison instead of a read past the end.
        const std::vector<WindowHandle> below(at + 1,
                                              at + std::min<std::ptrdiff_t>(5, order.end() - at));
        EXPECT_EQ(below,
                  (std::vector<WindowHandle>{strips[SlotOf(StripSide::Right)], strips[SlotOf(StripSide::Left)],
                                             strips[SlotOf(StripSide::Bottom)], strips[SlotOf(StripSide::Top)]}));
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the list closes its strips while the desktop is still alive.
    SimDesktop desktop;
    ShadowSettings settings;
    TVisibleWindowItemList list{desktop, settings};
};

TEST_F(EngineTest, ShadowsANewWindowAsInTheWorkedExample) {
    AddWindow(0x100, {100, 100, 500, 400});
    desktop.SetForeground(0x100);
    list.Update();

    ASSERT_EQ(list.Count(), 1u);
    const auto& item = list.GetVisibleWindowItem(0);
    EXPECT_EQ(item.Handle(), 0x100u);
    EXPECT_EQ(item.ClassName(), u"Notepad");
    EXPECT_EQ(item.Rect(), (Rect{100, 100, 500, 400}));
    EXPECT_EQ(item.WS(), Sizable);
    EXPECT_TRUE(item.Focused());
    // Read after the pass: the item counts as seen, and no change is left pending although this
    // very pass placed its strips.
    EXPECT_TRUE(item.Check());
    EXPECT_FALSE(item.Changed());
    EXPECT_FALSE(item.UAC());

    // The window's edges move in by 3 to {103, 103, 497, 397}, and the strips of thickness 18 lie
    // around that. The top strip starts at 103 - 18 = 85 and is 394 + 2 * 18 = 430 wide; the side
    // strips only fill the 294 between top and bottom.
    EXPECT_EQ(BoundsOf(0x100),
              (std::array<Rect, 4>{XYWH(85, 85, 430, 18), XYWH(85, 397, 430, 18),
                                   XYWH(85, 103, 18, 294), XYWH(497, 103, 18, 294)}));
    EXPECT_TRUE(AllShown(0x100));
    const auto strips = StripsOf(0x100);
    EXPECT_EQ(desktop.ZOrder(),
              (std::vector<WindowHandle>{0x100, strips[3], strips[2], strips[1], strips[0]}));
    // Created in slot order, each told which edge it is.
    EXPECT_TRUE(std::is_sorted(strips.begin(), strips.end()));
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& strip = desktop.Strip(strips[i]);
        EXPECT_EQ(strip.Look.Side, kStripSides[i]);
        EXPECT_EQ(strip.Look.Mode, ShadowMode::Sigmoid);
        // The steepness grows as a power of 1.1: the default setting of 40 gives 1.1 to the 40th,
        // about 45.259.
        EXPECT_NEAR(strip.Look.SigmoidR, 45.259, 0.001);
        EXPECT_EQ(strip.Look.ShowDelay, 300);
        EXPECT_EQ(strip.Look.ShowDuration, 300);
        EXPECT_EQ(strip.Alpha, 255);
        EXPECT_EQ(strip.Color, defaults::ShadowColorF);
        EXPECT_EQ(strip.Placements, 1);
    }
    EXPECT_EQ(desktop.Counters().StripsCreated, 4);
    EXPECT_EQ(desktop.Counters().Placements, 4);
}

// One set of look settings and the steepness expected from it. The mode is kept as the number
// found in the settings, so the test also covers its translation into ShadowMode.
struct LookCase {
    const char* name;
    friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
    std::int32_t mode;
    std::int32_t sigmoid;
    std::int32_t delay;
    std::int32_t duration;
    double sigmoid_r;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base next to the one from EngineTest.
class StripLookTest : public EngineTest, public testing::WithParamInterface<LookCase> {};

TEST_P(StripLookTest, ComesFromTheSettings) {
    const auto& c = GetParam();
    settings.ShadowMode = c.mode;
    settings.Sigmoid = c.sigmoid;
    settings.ShowDelay = c.delay;
    settings.ShowDuration = c.duration;
    AddWindow(0x100, {0, 0, 300, 200});
    list.Update();
    for (const WindowHandle strip : StripsOf(0x100)) {
        const StripLook& look = desktop.Strip(strip).Look;
        // The mode is optional, and reading an empty optional is undefined, so the test stops here
        // if it is missing.
        ASSERT_TRUE(look.Mode.has_value());
        EXPECT_EQ(SettingOf(*look.Mode), c.mode);
        // The tolerance scales with the expected value, so 13780.6 and 0.386 are held to the same
        // relative precision.
        EXPECT_NEAR(look.SigmoidR, c.sigmoid_r, c.sigmoid_r * 1e-12);
        EXPECT_EQ(look.ShowDelay, c.delay);
        EXPECT_EQ(look.ShowDuration, c.duration);
    }
}

// Each steepness is 1.1 to the power of the setting: 10 gives 2.5937424601, 0 gives 1, and -10
// gives its reciprocal 0.3855. A negative setting is therefore neither refused nor raised to 0.
// The delays and durations include 0 and 5000, which must arrive unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, StripLookTest,
    testing::Values(LookCase{"DefaultSigmoid", 2, 40, 300, 300, 45.259255568175951806},
                    LookCase{"SigmoidOne", 2, 1, 300, 300, 1.1},
                    LookCase{"SigmoidTen", 1, 10, 0, 5000, 2.5937424601},
                    LookCase{"SigmoidHundred", 0, 100, 5000, 0, 13780.612339822270184},
                    LookCase{"SigmoidZero", 2, 0, 1, 1, 1.0},
                    LookCase{"SigmoidNegative", 2, -10, 300, 300, 0.38554328942953174736}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, FocusChangeRecoloursBothWindowsInOnePass) {
    AddWindow(0x100, {100, 100, 500, 400});
    AddWindow(0x200, {300, 300, 700, 600});
    desktop.SetForeground(0x100);
    list.Update();
    for (const WindowHandle strip : StripsOf(0x100)) {
        EXPECT_EQ(desktop.Strip(strip).Color, defaults::ShadowColorF);
    }
    for (const WindowHandle strip : StripsOf(0x200)) {
        EXPECT_EQ(desktop.Strip(strip).Color, defaults::ShadowColor);
    }

    // Only the focus change is to be measured, not the creation of the strips.
    desktop.ResetCounters();
    desktop.SetForeground(0x200);
    list.Update();
    EXPECT_FALSE(Item(0x100)->Focused());
    EXPECT_TRUE(Item(0x200)->Focused());
    for (const WindowHandle strip : StripsOf(0x100)) {
        EXPECT_EQ(desktop.Strip(strip).Color, defaults::ShadowColor);
    }
    for (const WindowHandle strip : StripsOf(0x200)) {
        EXPECT_EQ(desktop.Strip(strip).Color, defaults::ShadowColorF);
    }
    // Four strips lose the focus colour and four gain it. More than eight would mean that strips
    // were coloured twice or without need.
    EXPECT_EQ(desktop.Counters().ColorChanges, 8);
    // Strips that lie in place stay there: only the colour changes.
    EXPECT_EQ(desktop.Counters().Placements, 0);
    EXPECT_EQ(desktop.Counters().StripsCreated, 0);
    ExpectStackedBelow(0x100);
    ExpectStackedBelow(0x200);

    // Focus on something without a shadow (the desktop itself).
    desktop.SetForeground(0);
    list.Update();
    for (const WindowHandle strip : StripsOf(0x200)) {
        EXPECT_EQ(desktop.Strip(strip).Color, defaults::ShadowColor);
    }
}

// The desktop mixes a sizable window, a thin-framed dialog, a translucent window and one that is
// not accepted, so each of these has to compare as unchanged in a quiet pass.
TEST_F(EngineTest, StillDesktopCostsNothing) {
    AddWindow(0x100, {100, 100, 500, 400});
    AddWindow(0x200, {300, 300, 700, 600}, FixedDialog, 6);
    auto& layered = AddWindow(0x300, {0, 0, 200, 100});
    layered.ExStyle = style::ExLayered;
    layered.Layered = LayeredQuery::Alpha;
    layered.LayeredAlpha = 128;
    desktop.AddWindow({.Handle = 0x400,
                       .ClassName = u"Popup",
                       .Style = FramelessPopup,
                       .WindowRect = {0, 0, 50, 50}});
    desktop.SetForeground(0x200);
    EXPECT_TRUE(list.Update());
    // Kept to prove that quiet passes do not restack anything, which the placement counter alone
    // would not show.
    const auto order = desktop.ZOrder();

    desktop.ResetCounters();
    // Several passes also catch work that returns only every other time.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_FALSE(list.Update()) << "a pass with nothing to do says it changed something";
    }
    EXPECT_EQ(desktop.Counters().Placements, 0);
    EXPECT_EQ(desktop.Counters().AlphaChanges, 0);
    EXPECT_EQ(desktop.Counters().ColorChanges, 0);
    EXPECT_EQ(desktop.Counters().StripsCreated, 0);
    EXPECT_EQ(desktop.Counters().StripsClosed, 0);
    EXPECT_EQ(desktop.ZOrder(), order);
    // The frameless popup has no item.
    EXPECT_EQ(list.Count(), 3u);
}

// What happens to one shadowed window between two passes, and whether its
// strips must be placed again.
struct ChangeCase {
    const char* name;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
    // A plain function pointer: lambdas convert to it only without captures, so all that a change
    // needs is passed in. The top strip is handed over because it lies farthest from its window.
    void (*change)(SimDesktop& desktop, WindowHandle target, WindowHandle top_strip);
    // Either 0 or 4, as the strips of a window are placed together and not one by one.
    int placements;
};

class ChangeTest : public EngineTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTest, PlacesTheStripsAgainOnlyWhenNeeded) {
    AddWindow(0x100, {100, 100, 500, 400});
    AddWindow(0x200, {600, 100, 900, 400});
    list.Update();
    // The first pass has already placed these strips, so only the difference is compared.
    const int before = PlacementsOf(0x200);
    const auto strips = StripsOf(0x200);

    GetParam().change(desktop, 0x200, strips[SlotOf(StripSide::Top)]);
    // The pass says whether it had work: the engine's pace depends on it.
    EXPECT_EQ(list.Update(), GetParam().placements > 0);
    EXPECT_EQ(PlacementsOf(0x200) - before, GetParam().placements);
    // The same handles as before: a change of place, size or style reuses the strips instead of
    // making new ones.
    EXPECT_EQ(StripsOf(0x200), strips);
    ExpectStackedBelow(0x200);

    // Once placed, the window is still again.
    const int settled = PlacementsOf(0x200);
    // A second pass must find the result as it expects it. If the comparison and the placement
    // disagreed, the strips would be placed again on every pass.
    EXPECT_FALSE(list.Update());
    EXPECT_EQ(PlacementsOf(0x200), settled);
}

// Builds a window the list does not accept. Put into the z-order it can break a chain, but it
// never takes a rank.
SimWindow Foreign(WindowHandle handle) {
    return {.Handle = handle,
            .ClassName = u"Popup",
            .Style = FramelessPopup,
            .WindowRect = {0, 0, 40, 40}};
}

// What counts is the window's own look and the unbroken chain of window, right, left, bottom and
// top strip. Anything that breaks a link costs a full placement of four. What lies before the
// window or after the top strip costs nothing, even if ranks change.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangeTest,
    testing::Values(ChangeCase{"Nothing", [](SimDesktop&, WindowHandle, WindowHandle) {}, 0},
                    ChangeCase{"Moved",
                               [](SimDesktop& d, WindowHandle w, WindowHandle) {
                                   d.Window(w).WindowRect = {610, 120, 910, 420};
                               },
                               4},
                    ChangeCase{"Resized",
                               [](SimDesktop& d, WindowHandle w, WindowHandle) {
                                   // A single pixel is enough; there is no tolerance for small
                                   // changes.
                                   d.Window(w).WindowRect.right += 1;
                               },
                               4},
                    ChangeCase{"StyleChanged",
                               [](SimDesktop& d, WindowHandle w, WindowHandle) {
                                   d.Window(w).Style &= ~0x00010000u;  // maximize box off
                               },
                               4},
                    ChangeCase{"ExStyleChanged",
                               [](SimDesktop& d, WindowHandle w, WindowHandle) {
                                   d.Window(w).ExStyle |= ExTopmost;
                               },
                               4},
                    ChangeCase{"ForeignWindowBetweenTargetAndStrips",
                               [](SimDesktop& d, WindowHandle w, WindowHandle) {
                                   d.AddWindow(Foreign(0x900));
                                   // The stranger now lies directly between the window and its
                                   // right strip, which breaks the first link.
                                   d.StackBelow(0x900, w);
                               },
                               4},
                    ChangeCase{"ForeignWindowWithinTheStrips",
                               [](SimDesktop& d, WindowHandle w, WindowHandle) {
                                   d.AddWindow(Foreign(0x900));
                                   d.StackBelow(0x900, d.NextInZOrder(w));  // below the right strip
                               },
                               4},
                    ChangeCase{"FarthestStripLiftedAboveTheWindow",
                               [](SimDesktop& d, WindowHandle, WindowHandle top_strip) {
                                   d.StackBelow(top_strip, 0x100);  // over this window, under the other
                               },
                               4},
                    ChangeCase{"ForeignWindowBelowTheStrips",
                               [](SimDesktop& d, WindowHandle, WindowHandle top_strip) {
                                   d.AddWindow(Foreign(0x900));
                                   // Behind the top strip, the last of the chain, no link is
                                   // broken.
                                   d.StackBelow(0x900, top_strip);
                               },
                               0},
                    // Both windows get a new rank; both chains stay intact.
                    ChangeCase{"RankAmongAcceptedWindowsChanged",
                               [](SimDesktop& d, WindowHandle, WindowHandle) {
                                   // The window above goes to the bottom, its strips with it.
                                   std::vector<WindowHandle> group = {0x100};
                                   // Walks down from the window and collects its right, left,
                                   // bottom and top strip, which lie directly beneath it.
                                   for (int k = 0; k < 4; ++k) {
                                       group.push_back(d.NextInZOrder(group.back()));
                                   }
                                   for (const WindowHandle w : group) {
                                       // The last handle is read anew for each move, so every
                                       // member lands below the one moved before it and the group
                                       // keeps its inner order.
                                       d.StackBelow(w, d.ZOrder().back());
                                   }
                               },
                               0},
                    ChangeCase{"RejectedWindowOnTop",
                               [](SimDesktop& d, WindowHandle, WindowHandle) {
                                   d.AddWindowOnTop(Foreign(0x900));
                               },
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

// Raising one window reranks every window that was above its old place, yet
// their strips still lie where they belong: only the raised window's move.
TEST_F(EngineTest, RaisingTheBottomWindowOfThreeHundredPlacesOnlyItsStrips) {
    constexpr int kWindows = 300;
    for (int i = 0; i < kWindows; ++i) {
        // A grid of 20 columns and 15 rows. The steps of 60 and 40 are smaller than the windows,
        // so neighbours overlap; the last window starts at 1140, 560.
        AddWindow(0x1000 + static_cast<WindowHandle>(i), XYWH((i % 20) * 60, (i / 20) * 40, 300, 200));
    }
    list.Update();
    // The measurement needs a settled desktop, otherwise leftover placements would be counted as
    // the price of raising one window.
    ASSERT_FALSE(list.Update()) << "the desktop did not settle";
    const WindowHandle bottom = 0x1000 + kWindows - 1;

    desktop.ResetCounters();
    desktop.Raise(bottom);
    EXPECT_TRUE(list.Update());
    // The raised window leaves its strips behind at the bottom, so its own chain is broken. The
    // other 299 windows change rank at most, and their chains stay whole.
    EXPECT_EQ(desktop.Counters().Placements, 4);
    EXPECT_EQ(Item(bottom)->ZOrder(), 0);
    EXPECT_EQ(Item(0x1000)->ZOrder(), 1);
    ExpectStackedBelow(bottom);
    ExpectStackedBelow(0x1000);
    ExpectStackedBelow(bottom - 1);

    EXPECT_FALSE(list.Update());
    EXPECT_EQ(desktop.Counters().Placements, 4);
}

// A window that comes on top for a while shifts every rank down and back up;
// the other windows' strips stay where they lie.
TEST_F(EngineTest, ARankChangeAloneMovesNoStrip) {
    AddWindow(0x100, {100, 100, 500, 400});
    AddWindow(0x200, {600, 100, 900, 400});
    AddWindow(0x300, {100, 500, 500, 800});
    list.Update();
    desktop.ResetCounters();

    // Added at the bottom, then raised, so the three others each fall back by one rank.
    AddWindow(0x50, {0, 0, 200, 100});
    desktop.Raise(0x50);
    list.Update();
    // Ranks count accepted windows from 0 and pass over strips: the newcomer has 0, then 0x100,
    // 0x200 and 0x300 have 1, 2 and 3.
    EXPECT_EQ(Item(0x300)->ZOrder(), 3);
    desktop.DestroyWindow(0x50);
    list.Update();
    EXPECT_EQ(Item(0x300)->ZOrder(), 2);

    EXPECT_EQ(desktop.Counters().Placements, 4) << "only the newcomer's strips are placed";
    for (const WindowHandle window : {0x100, 0x200, 0x300}) {
        // The four from the first pass, which the strips still remember after ResetCounters.
        EXPECT_EQ(PlacementsOf(window), 4) << std::hex << window;
        ExpectStackedBelow(window);
    }
    EXPECT_FALSE(list.Update());
}

// Combines the layered bit, the answer to the opacity query and the opacity it would report with
// the opacity expected on each strip.
struct AlphaCase {
    const char* name;
    friend void PrintTo(const AlphaCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t ex_style;
    LayeredQuery query;
    std::uint8_t window_alpha;
    std::uint8_t strip_alpha;
};

class AlphaTest : public EngineTest, public testing::WithParamInterface<AlphaCase> {};

TEST_P(AlphaTest, StripsFollowTheWindowsOpacity) {
    const auto& c = GetParam();
    auto& window = AddWindow(0x100, {100, 100, 500, 400});
    window.ExStyle = c.ex_style;
    window.Layered = c.query;
    window.LayeredAlpha = c.window_alpha;
    list.Update();
    for (const WindowHandle strip : StripsOf(0x100)) {
        EXPECT_EQ(desktop.Strip(strip).Alpha, c.strip_alpha);
    }
}

// Only a layered window whose query yields an opacity passes it on, and 0 is passed on as a real
// value. In all other rows the strips are fully opaque at 255, even where the window holds 128.
INSTANTIATE_TEST_SUITE_P(
    Table, AlphaTest,
    testing::Values(AlphaCase{"Opaque", 0, LayeredQuery::Fails, 0, 255},
                    AlphaCase{"LayeredHalf", style::ExLayered, LayeredQuery::Alpha, 128, 128},
                    AlphaCase{"LayeredInvisible", style::ExLayered, LayeredQuery::Alpha, 0, 0},
                    AlphaCase{"LayeredQueryFails", style::ExLayered, LayeredQuery::Fails, 128, 255},
                    AlphaCase{"LayeredWithoutAlpha", style::ExLayered, LayeredQuery::NoAlpha, 128,
                              255},
                    // Without the layered bit the attributes are not even asked for.
                    AlphaCase{"NotLayered", ExTopmost, LayeredQuery::Alpha, 128, 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, OpacityChangeReachesTheStripsWithoutPlacing) {
    auto& window = AddWindow(0x100, {100, 100, 500, 400});
    window.ExStyle = style::ExLayered;
    window.Layered = LayeredQuery::Alpha;
    window.LayeredAlpha = 128;
    list.Update();
    desktop.ResetCounters();

    for (const std::uint8_t alpha : {200, 60}) {
        desktop.Window(0x100).LayeredAlpha = alpha;
        list.Update();
        for (const WindowHandle strip : StripsOf(0x100)) {
            EXPECT_EQ(desktop.Strip(strip).Alpha, alpha);
        }
    }
    // The failed query brings the strips back to 255 instead of leaving the last known opacity of
    // 60 in place.
    desktop.Window(0x100).Layered = LayeredQuery::Fails;
    list.Update();
    for (const WindowHandle strip : StripsOf(0x100)) {
        EXPECT_EQ(desktop.Strip(strip).Alpha, 255);
    }
    // Three changes, to 200, 60 and 255, on four strips each.
    EXPECT_EQ(desktop.Counters().AlphaChanges, 12);
    EXPECT_EQ(desktop.Counters().Placements, 0);
}

// A state in which a window gets no shadow, and the way back out of it.
struct IneligibleCase {
    const char* name;
    friend void PrintTo(const IneligibleCase& c, std::ostream* os) { *os << c.name; }
    // The two functions must undo each other exactly, as the test enters the state twice and
    // leaves it twice on the same window.
    void (*enter)(SimWindow& window);
    void (*leave)(SimWindow& window);
};

class IneligibleTest : public EngineTest, public testing::WithParamInterface<IneligibleCase> {};

TEST_P(IneligibleTest, HasNoStripsAndGetsNewOnesWhenBack) {
    const auto& c = GetParam();
    AddWindow(0x100, {100, 100, 500, 400});
    c.enter(desktop.Window(0x100));
    list.Update();
    // The window keeps its item while it has no shadow; it is still accepted, just not eligible
    // for strips.
    ASSERT_NE(Item(0x100), nullptr);
    EXPECT_EQ(StripsOf(0x100), (std::array<WindowHandle, 4>{}));
    // No strips are made only to be thrown away: a window first seen in this state costs nothing.
    EXPECT_EQ(desktop.Counters().StripsCreated, 0);

    c.leave(desktop.Window(0x100));
    list.Update();
    const auto first = StripsOf(0x100);
    EXPECT_TRUE(AllShown(0x100));
    ExpectStackedBelow(0x100);

    c.enter(desktop.Window(0x100));
    // Closing the strips counts as work. The window is the only one on the desktop, so no strip
    // may remain at all.
    EXPECT_TRUE(list.Update());
    EXPECT_EQ(StripsOf(0x100), (std::array<WindowHandle, 4>{}));
    EXPECT_TRUE(desktop.Strips().empty());
    EXPECT_EQ(desktop.Counters().StripsClosed, 4);
    EXPECT_FALSE(list.Update()) << "a window that stays without a shadow is no change";

    // Back again: new strips, which fade in anew.
    c.leave(desktop.Window(0x100));
    EXPECT_TRUE(list.Update());
    EXPECT_TRUE(AllShown(0x100));
    const auto second = StripsOf(0x100);
    for (std::size_t i = 0; i < 4; ++i) {
        // New handles show that the old strips were really closed and not hidden and reused, which
        // is what happens to cloaked windows.
        EXPECT_NE(second[i], first[i]);
    }
    EXPECT_EQ(desktop.Counters().StripsCreated, 8);
}

// For the zero sizes, leaving restores the width of 400 and the height of 300 that the test gave
// the window.
INSTANTIATE_TEST_SUITE_P(
    Table, IneligibleTest,
    testing::Values(IneligibleCase{"Maximized", [](SimWindow& w) { w.Style |= style::Maximize; },
                                   [](SimWindow& w) { w.Style &= ~style::Maximize; }},
                    IneligibleCase{"Minimized", [](SimWindow& w) { w.Style |= style::Minimize; },
                                   [](SimWindow& w) { w.Style &= ~style::Minimize; }},
                    IneligibleCase{"ZeroWidth", [](SimWindow& w) { w.WindowRect.right = w.WindowRect.left; },
                                   [](SimWindow& w) { w.WindowRect.right = w.WindowRect.left + 400; }},
                    IneligibleCase{"ZeroHeight", [](SimWindow& w) { w.WindowRect.bottom = w.WindowRect.top; },
                                   [](SimWindow& w) { w.WindowRect.bottom = w.WindowRect.top + 300; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Switching virtual desktops cloaks every window of the one left: their strips
// are hidden, not closed, and come back where they were, neither made nor
// faded in again.
TEST_F(EngineTest, CloakedWindowsKeepTheirStripsHidden) {
    constexpr int kWindows = 20;
    const auto handle = [](int i) { return WindowHandle{0x1000} + static_cast<WindowHandle>(i); };
    for (int i = 0; i < kWindows; ++i) {
        AddWindow(handle(i), XYWH((i % 5) * 200, (i / 5) * 150, 300, 200));
    }
    list.Update();
    // Each of the 80 strips fades in once when first shown. This is the baseline for the later
    // check that none fades in again.
    ASSERT_EQ(desktop.Counters().FadesStarted, 4 * kWindows);
    std::vector<std::array<WindowHandle, 4>> strips;
    std::vector<std::array<Rect, 4>> bounds;
    for (int i = 0; i < kWindows; ++i) {
        // Handles and places are both saved: equal handles prove that the strips were kept, equal
        // places that they came back where they were.
        strips.push_back(StripsOf(handle(i)));
        bounds.push_back(BoundsOf(handle(i)));
    }
    desktop.ResetCounters();

    for (int i = 0; i < kWindows; ++i) {
        desktop.Window(handle(i)).Cloaked = true;
    }
    // Hiding is reported as work once, in the pass that does it.
    EXPECT_TRUE(list.Update());
    EXPECT_EQ(desktop.Counters().StripsHidden, 4 * kWindows);
    EXPECT_FALSE(list.Update()) << "strips hidden already are no change";
    EXPECT_EQ(desktop.Counters().StripsHidden, 4 * kWindows);
    // All 80 strips still exist; only their visibility changed.
    EXPECT_EQ(desktop.Strips().size(), 4u * kWindows);
    for (const WindowHandle strip : desktop.Strips()) {
        EXPECT_FALSE(desktop.IsShown(strip));
    }

    for (int i = 0; i < kWindows; ++i) {
        desktop.Window(handle(i)).Cloaked = false;
    }
    EXPECT_TRUE(list.Update());
    for (int i = 0; i < kWindows; ++i) {
        EXPECT_EQ(StripsOf(handle(i)), strips[i]);
        EXPECT_EQ(BoundsOf(handle(i)), bounds[i]);
        EXPECT_TRUE(AllShown(handle(i)));
        ExpectStackedBelow(handle(i));
    }
    // Each strip is placed once on its return, since that brings it back beneath its window. No
    // creation and no fade goes with it.
    EXPECT_EQ(desktop.Counters().Placements, 4 * kWindows);
    EXPECT_EQ(desktop.Counters().StripsCreated, 0);
    EXPECT_EQ(desktop.Counters().StripsClosed, 0);
    EXPECT_EQ(desktop.Counters().FadesStarted, 0);
    EXPECT_FALSE(list.Update());
}

// A program in front that may cover its monitor, on a desktop of two
// monitors with a shadowed window on each.
struct FullScreenCase {
    const char* name;
    friend void PrintTo(const FullScreenCase& c, std::ostream* os) { *os << c.name; }
    bool setting;  // PauseFullScreen
    std::u16string_view class_name;
    std::uint32_t style;
    Rect rect;
    std::optional<Rect> visible_frame;
    bool paused;  // every strip goes
};

class FullScreenPauseTest : public EngineTest, public testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreenPauseTest, HidesEveryStripWhileInFrontAndBringsThemBackWithoutAFade) {
    const FullScreenCase& c = GetParam();
    settings.PauseFullScreen = c.setting;
    desktop.SetMonitors(
        {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96}, {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}, 96}});
    constexpr WindowHandle kLeft = 0x1000, kRight = 0x1010, kFront = 0x1020;
    AddWindow(kLeft, XYWH(100, 100, 400, 300));
    AddWindow(kRight, XYWH(2100, 100, 400, 300));
    desktop.AddWindowOnTop(
        {.Handle = kFront,
         .ClassName = std::u16string(c.class_name),
         .Style = c.style,
         .WindowRect = c.rect,
         .ClientRect = {0, 0, static_cast<std::int32_t>(c.rect.Width()), static_cast<std::int32_t>(c.rect.Height())},
         .VisibleFrame = c.visible_frame});
    desktop.SetForeground(kLeft);
    list.Update();
    ASSERT_TRUE(AllShown(kLeft));
    ASSERT_TRUE(AllShown(kRight));
    const auto left = StripsOf(kLeft);
    const auto right = StripsOf(kRight);
    desktop.ResetCounters();

    desktop.SetForeground(kFront);
    list.Update();
    EXPECT_EQ(list.PausedFor(), c.paused ? kFront : 0);
    for (const WindowHandle strip : desktop.Strips()) {
        EXPECT_EQ(desktop.IsShown(strip), !c.paused) << "strip " << strip;
    }
    EXPECT_FALSE(desktop.Strips().empty());
    const SimCounters in_front = desktop.Counters();
    EXPECT_FALSE(list.Update()) << "a second pass in front changes nothing";
    EXPECT_EQ(desktop.Counters().Placements, in_front.Placements);

    desktop.SetForeground(kLeft);
    list.Update();
    EXPECT_EQ(list.PausedFor(), 0u);
    EXPECT_TRUE(AllShown(kLeft));
    EXPECT_TRUE(AllShown(kRight));
    EXPECT_EQ(StripsOf(kLeft), left);
    EXPECT_EQ(StripsOf(kRight), right);
    ExpectStackedBelow(kLeft);
    EXPECT_EQ(desktop.Counters().StripsCreated, 0);
    EXPECT_EQ(desktop.Counters().FadesStarted, 0) << "back as they were, not faded in anew";
}

constexpr std::uint32_t kGameStyle = 0x96000000;  // a visible popup without a frame
constexpr std::uint32_t kShellStyle = 0x96000000;

INSTANTIATE_TEST_SUITE_P(
    Table, FullScreenPauseTest,
    testing::Values(
        FullScreenCase{"GameOnTheFirstMonitor", true, u"GameWindow", kGameStyle, {0, 0, 1920, 1080}, {}, true},
        FullScreenCase{"GameOnTheSecondMonitor", true, u"GameWindow", kGameStyle, {1920, 0, 3840, 1080}, {}, true},
        FullScreenCase{"FramedWindowSizedToTheScreen", true, u"Notepad", Sizable, {0, 0, 1920, 1080}, {}, true},
        FullScreenCase{"SettingOff", false, u"GameWindow", kGameStyle, {0, 0, 1920, 1080}, {}, false},
        FullScreenCase{"SmallerThanItsMonitor", true, u"GameWindow", kGameStyle, {0, 0, 1920, 1040}, {}, false},
        // Its resize borders reach past the screen, the frame the user sees does not.
        FullScreenCase{"VisibleFrameInsideTheMonitor",
                       true,
                       u"Notepad",
                       Sizable,
                       {-7, 0, 1927, 1087},
                       Rect{0, 0, 1920, 1080 - 40},
                       false},
        FullScreenCase{
            "HiddenWindowInFront", true, u"GameWindow", kGameStyle & ~style::Visible, {0, 0, 1920, 1080}, {}, false},
        FullScreenCase{
            "MinimizedWindowInFront", true, u"GameWindow", kGameStyle | style::Minimize, {0, 0, 1920, 1080}, {}, false},
        FullScreenCase{"TheShellsDesktop", true, u"Progman", kShellStyle, {0, 0, 3840, 1080}, {}, false},
        FullScreenCase{"TheShellsDesktopBehindItsIcons", true, u"WorkerW", kShellStyle, {0, 0, 3840, 1080}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the strips go: the rectangle g that they surround, from the window
// rectangle, the frame, and the settings.
struct GeometryCase {
    // The expected g is written out per row, and the test derives the four strips from it, so a
    // failure points to the rectangle rather than to the layout of the strips.
    const char* name;
    friend void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t style;
    Rect window;
    // How much narrower the client area is than the window, a measure for the thickness of the
    // frame.
    std::int32_t client_narrower_by;
    std::int32_t shadow_size;
    // How far each edge of the surrounded rectangle moves inward; 0 lets the strips touch the
    // window.
    std::int32_t inner_shift;
    Rect g;
    std::optional<Rect> visible_frame = std::nullopt;  // what the system reports, if anything
};

class GeometryTest : public EngineTest, public testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryTest, StripsSurroundTheRectangle) {
    const auto& c = GetParam();
    // Where the strips lie around the window, with no monitor edge to cut them.
    desktop.SetMonitors({kEverywhereMonitor});
    settings.ShadowSize = c.shadow_size;
    settings.InnerShift = c.inner_shift;
    // The frame is set on the returned window before the first pass, since it takes part in the
    // first placement.
    AddWindow(0x100, c.window, c.style, c.client_narrower_by).VisibleFrame = c.visible_frame;
    list.Update();
    const std::int32_t s = c.shadow_size;
    const Rect& g = c.g;
    // The top and bottom strips reach over the corners and are 2 * s wider than g, while the side
    // strips end at g's top and bottom. So the four meet without overlapping or leaving a gap.
    EXPECT_EQ(BoundsOf(0x100),
              (std::array<Rect, 4>{Rect{g.left - s, g.top - s, g.right + s, g.top},
                                   Rect{g.left - s, g.bottom, g.right + s, g.bottom + s},
                                   Rect{g.left - s, g.top, g.left, g.bottom},
                                   Rect{g.right, g.top, g.right + s, g.bottom}}));
}

constexpr Rect Window400x300 = {100, 100, 500, 400};
constexpr Rect Shifted3 = {103, 103, 497, 397};
// First 5 outward, then 3 inward: 100 - 5 + 3 = 98 and 500 + 5 - 3 = 502.
constexpr Rect Widened5Shifted3 = {98, 98, 502, 402};

// A thin frame is widened by 5 on each side if the client area is narrower, but by less than 16:
// the rows with 12 and 15 widen, those with 0 and 16 do not. A reported visible frame takes the
// place of that guess. For example {107, 100, 493, 393} with a shift of 3 gives {110, 103, 490,
// 390}. If the report equals the window, nothing is widened even though the frame is thin.
INSTANTIATE_TEST_SUITE_P(
    Table, GeometryTest,
    testing::Values(
        GeometryCase{"WorkedExample", Sizable, Window400x300, 16, 18, 3, Shifted3},
        GeometryCase{"NoShiftTouchesTheWindow", Sizable, Window400x300, 16, 18, 0, Window400x300},
        GeometryCase{
            "NegativeCoordinates", Sizable, {-50, -40, 10, 20}, 16, 2, 0, {-50, -40, 10, 20}},
        GeometryCase{"LargeShift", Sizable, Window400x300, 16, 50, 30, {130, 130, 470, 370}},
        GeometryCase{"ThinFrameWidened", FixedDialog, Window400x300, 12, 18, 3, Widened5Shifted3},
        GeometryCase{
            "ThinFrameWidenedNoShift", FixedDialog, Window400x300, 12, 18, 0, {95, 95, 505, 405}},
        GeometryCase{"ThinFrameSlack15Widened", FixedDialog, Window400x300, 15, 18, 3,
                     Widened5Shifted3},
        GeometryCase{"ThinFrameSlack16NotWidened", FixedDialog, Window400x300, 16, 18, 3, Shifted3},
        GeometryCase{"ThinFrameSameWidthNotWidened", FixedDialog, Window400x300, 0, 18, 3,
                     Shifted3},
        GeometryCase{"SizableNotWidened", Sizable, Window400x300, 12, 18, 3, Shifted3},
        GeometryCase{"NoClipSiblingsNotWidened", FixedDialog & ~0x04000000u, Window400x300, 12, 18, 3, Shifted3},
        GeometryCase{"ClassBit0x10NotWidened", FixedDialog | 0x10u, Window400x300, 12, 18, 3, Shifted3},
        GeometryCase{"ClassBit0x01Widened", FixedDialog | 0x01u, Window400x300, 12, 18, 3, Widened5Shifted3},
        // Invisible resize borders: the strips meet the edge the user sees.
        GeometryCase{"VisibleFrameInsetSevenOnThreeSides",
                     Sizable,
                     Window400x300,
                     16,
                     18,
                     3,
                     {110, 103, 490, 390},
                     Rect{107, 100, 493, 393}},
        // A reported frame 5 larger replaces the widening guess with what it guessed.
        GeometryCase{"ThinFrameWithItsVisibleFrameReported", FixedDialog, Window400x300, 12, 18, 3, Widened5Shifted3,
                     Rect{95, 95, 505, 405}},
        GeometryCase{"ThinFrameReportedAsTheWindowIsNotWidened", FixedDialog, Window400x300, 12, 18, 3, Shifted3,
                     Window400x300}),
    [](const auto& info) { return std::string(info.param.name); });

// A shadow size from a hostile settings file makes huge strips, never wrapped
// ones: every rectangle handed on keeps its left edge left of its right.
TEST_F(EngineTest, HugeShadowSizesAreClampedNotWrapped) {
    // The window would cover any real monitor, and full-screen windows get no strips.
    desktop.SetMonitors({kEverywhereMonitor});
    // Both sizes leave the 32-bit range once added on two sides: the window is 2000000000 wide,
    // and 2 * 1073741824 more makes 4147483648.
    for (const std::int32_t size : {std::numeric_limits<std::int32_t>::max(), 1 << 30}) {
        settings.ShadowSize = size;
        // The lowest value has no positive counterpart in 32 bits, so negating it there would
        // overflow. As a negative shift it pushes the edges outward, on top of the huge size.
        settings.InnerShift = std::numeric_limits<std::int32_t>::min();
        AddWindow(0x100, {-1000000000, -1000000000, 1000000000, 1000000000});
        list.Update();
        for (const Rect& r : BoundsOf(0x100)) {
            EXPECT_LE(r.left, r.right);
            EXPECT_LE(r.top, r.bottom);
            // Edges that each fit are not enough: from the lowest to the highest 32-bit value the
            // width would be 4294967295.
            EXPECT_LE(r.Width(), std::numeric_limits<std::int32_t>::max()) << "fits the system's int";
        }
        // The list is emptied and the window removed so that the next round can use the same
        // handle and gets strips made with the new size.
        list.Clear();
        desktop.DestroyWindow(0x100);
    }
}

// No strip window to be had for a moment: the shadow comes once there is,
// and a still window is not placed again pass after pass meanwhile or after.
TEST_F(EngineTest, AStripThatCannotBeMadeIsMadeOnALaterPass) {
    AddWindow(0x100, {100, 100, 500, 400});
    // The next two requests for a strip fail, so this window gets two of its four; later requests
    // succeed.
    desktop.FailStripCreations(2);
    list.Update();
    EXPECT_EQ(desktop.Strips().size(), 2u);
    EXPECT_FALSE(Item(0x100)->UAC()) << "a missing strip is no refusal";
    list.Update();
    EXPECT_EQ(desktop.Strips().size(), 4u);
    EXPECT_TRUE(AllShown(0x100));
    ExpectStackedBelow(0x100);
    // Taken once the set is complete. The two passes after it must not place anything, although
    // the creation had failed before.
    const int settled = PlacementsOf(0x100);
    list.Update();
    list.Update();
    EXPECT_EQ(PlacementsOf(0x100), settled);
}

// The window quota is spent: the missing strips are asked for in a few passes,
// then only when the window changes or strips close somewhere. Meanwhile the
// passes are quiet and the strips there are stay in place.
struct QuotaCase {
    const char* name;
    friend void PrintTo(const QuotaCase& c, std::ostream* os) { *os << c.name; }
    void (*change)(SimDesktop& desktop);
    // Counts only the strips of 0x200, whose set is incomplete before the change.
    std::size_t strips;  // the window's, two passes after the change
};

class StripQuotaTest : public EngineTest, public testing::WithParamInterface<QuotaCase> {};

TEST_P(StripQuotaTest, MissingStripsAreAskedForAgainOnlyAfterAChange) {
    // The first window takes four of the six, so the second is left with two. As strips are made
    // in slot order, these are top and bottom.
    desktop.SetStripQuota(6);
    AddWindow(0x100, {100, 100, 500, 400});
    AddWindow(0x200, {600, 100, 900, 400});
    list.Update();
    ASSERT_EQ(desktop.Strips().size(), 6u);
    desktop.ResetCounters();
    for (int pass = 0; pass < 5; ++pass) {
        // A request that fails again is no work. If it were reported as such, a spent quota would
        // keep every pass busy.
        EXPECT_FALSE(list.Update()) << "pass " << pass;
    }
    // Two more passes asked for the two missing strips, the others nothing.
    EXPECT_EQ(desktop.Counters().StripCreationsFailed, 2 * 2);
    EXPECT_EQ(desktop.Counters().Placements, 0);
    EXPECT_FALSE(Item(0x200)->UAC());
    // With the right and left strips missing, the bottom strip lies directly beneath the window.
    // The chain closes over the gaps and is not seen as broken.
    EXPECT_EQ(desktop.NextInZOrder(0x200), StripsOf(0x200)[SlotOf(StripSide::Bottom)]);

    GetParam().change(desktop);
    // The second pass lets strips that close during the first make room for a request after it.
    list.Update();
    list.Update();
    const auto strips = StripsOf(0x200);
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(strips.begin(), strips.end(), [](WindowHandle s) { return s; })),
              GetParam().strips);
    if (GetParam().strips == 4) {
        EXPECT_TRUE(AllShown(0x200));
        ExpectStackedBelow(0x200);
    }
    // Whether the set is now complete or still short, the list has to be quiet again.
    EXPECT_FALSE(list.Update());
}

// More room alone does not help, because nothing the list watches has changed. A move or a new
// style of the window starts the requests afresh. Strips closed elsewhere do so too, with the
// quota still in force: four of six become free and two are needed.
INSTANTIATE_TEST_SUITE_P(Table, StripQuotaTest,
                         testing::Values(QuotaCase{"RoomButNoChange", [](SimDesktop& d) { d.ClearStripQuota(); }, 2},
                                         QuotaCase{"RoomAndTheWindowMoved",
                                                   [](SimDesktop& d) {
                                                       d.ClearStripQuota();
                                                       d.Window(0x200).WindowRect.left -= 10;
                                                   },
                                                   4},
                                         QuotaCase{"RoomAndTheWindowRestyled",
                                                   [](SimDesktop& d) {
                                                       d.ClearStripQuota();
                                                       d.Window(0x200).Style &= ~0x00010000u;  // maximize box off
                                                   },
                                                   4},
                                         QuotaCase{"StripsClosedElsewhere",
                                                   [](SimDesktop& d) { d.DestroyWindow(0x100); }, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, RefusedTopStripMeansNoShadowUntilTheItemDies) {
    AddWindow(0x100, {100, 100, 500, 400});
    AddWindow(0x200, {600, 100, 900, 400});
    // Stands for a window beneath which the system does not let the strips be placed; 0x200 is
    // there to show that the refusal stays with one window.
    desktop.RefusePlacementsBelow(0x100);
    list.Update();
    EXPECT_TRUE(Item(0x100)->UAC());
    for (const WindowHandle strip : StripsOf(0x100)) {
        EXPECT_FALSE(desktop.IsShown(strip));
    }
    // Only the top strip was tried.
    EXPECT_EQ(desktop.Counters().Placements, 1 + 4);
    EXPECT_TRUE(AllShown(0x200));

    // By the end of the following pass the refused window's strips are closed, and only the four
    // of 0x200 are left.
    list.Update();
    EXPECT_EQ(StripsOf(0x100), (std::array<WindowHandle, 4>{}));
    EXPECT_EQ(desktop.Strips().size(), 4u);

    // Even when the system would now agree, the window is given up on.
    desktop.AllowPlacementsBelow(0x100);
    // Moving a window normally calls for a placement, so this shows that the refusal outweighs a
    // change.
    desktop.Window(0x100).WindowRect = {120, 100, 520, 400};
    desktop.ResetCounters();
    list.Update();
    list.Update();
    EXPECT_EQ(StripsOf(0x100), (std::array<WindowHandle, 4>{}));
    EXPECT_EQ(desktop.Counters().StripsCreated, 0);
    EXPECT_EQ(desktop.Counters().Placements, 0);

    // A new item (the window was hidden for a pass) tries again.
    desktop.Window(0x100).Style &= ~style::Visible;
    // The refusal is kept in the item. Hidden for this pass, the window loses its item and the
    // mark with it.
    list.Update();
    EXPECT_EQ(Item(0x100), nullptr);
    desktop.Window(0x100).Style |= style::Visible;
    list.Update();
    EXPECT_FALSE(Item(0x100)->UAC());
    EXPECT_TRUE(AllShown(0x100));
}

// A window of a higher z-order band (the on-screen keyboard, the magnifier):
// the system takes every placement beneath it and puts the strip above it.
TEST_F(EngineTest, StripsThatNeverLandBeneathTheirWindowAreGivenUpAfterThreeTries) {
    AddWindow(0x200, {600, 100, 900, 400});
    list.Update();
    // The higher band makes the desktop accept a placement without the strip ending up beneath the
    // window. The failure shows only in the z-order of the next pass, not in the result of the
    // call.
    AddWindow(0x100, {100, 100, 500, 400}).Band = 1;
    desktop.Raise(0x100);
    desktop.ResetCounters();

    std::vector<int> placements;
    std::vector<bool> changed;
    for (int pass = 0; pass < 6; ++pass) {
        // The difference per pass shows when the tries happen, which a total of 12 would not.
        const int before = desktop.Counters().Placements;
        changed.push_back(list.Update());
        placements.push_back(desktop.Counters().Placements - before);
    }
    // Three tries of four strips each. The fourth pass places nothing but still reports a change,
    // because it gives the window up and closes its strips.
    EXPECT_EQ(placements, (std::vector<int>{4, 4, 4, 0, 0, 0}));
    EXPECT_EQ(changed, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_TRUE(Item(0x100)->UAC());
    EXPECT_EQ(StripsOf(0x100), (std::array<WindowHandle, 4>{}));
    EXPECT_EQ(desktop.Strips().size(), 4u);
    EXPECT_TRUE(AllShown(0x200));
    ExpectStackedBelow(0x200);

    desktop.Window(0x100).WindowRect.left += 10;
    // The move no longer counts as a change: a window given up on gets no further tries.
    EXPECT_FALSE(list.Update());
    EXPECT_EQ(desktop.Counters().Placements, 12);
}

// A window that slips between a window and its strips now and then, even right
// after a placement, costs one placement each time and never the shadow.
TEST_F(EngineTest, AWindowComingBetweenNowAndThenIsNoRefusal) {
    AddWindow(0x100, {100, 100, 500, 400});
    desktop.AddWindow(Foreign(0x900));
    list.Update();
    // Four rounds are one more than the three tries after which a window is given up. A count of
    // broken chains that was never set back would end the shadow here.
    for (int round = 0; round < 4; ++round) {
        const int before = PlacementsOf(0x100);
        desktop.Window(0x100).WindowRect.left += 10;
        EXPECT_TRUE(list.Update());
        // Directly between the window and the strips just placed, so the next pass finds the chain
        // broken right after a placement.
        desktop.StackBelow(0x900, 0x100);
        EXPECT_TRUE(list.Update());
        EXPECT_FALSE(list.Update());
        // Four for the move and four for the stranger in between; the third pass adds none.
        EXPECT_EQ(PlacementsOf(0x100) - before, 8) << "round " << round;
    }
    EXPECT_FALSE(Item(0x100)->UAC());
    EXPECT_TRUE(AllShown(0x100));
    ExpectStackedBelow(0x100);
}

// Wine's window manager reshuffles a chain now and then: the top strip ends
// up above its window, the others still beneath. Placed again every time,
// never given up on: the placements do land.
TEST_F(EngineTest, AChainShuffledAfterEveryPlacementIsPlacedAgainAndKept) {
    AddWindow(0x100, {100, 100, 500, 400});
    list.Update();
    // Twice as many passes as the three tries a window gets whose strips never land.
    for (int pass = 0; pass < 6; ++pass) {
        const WindowHandle top = StripsOf(0x100)[SlotOf(StripSide::Top)];
        desktop.Raise(top);
        // The order is now top strip, window, right, left, bottom. Three strips still lie beneath
        // the window, which tells this case from one where no placement takes hold.
        desktop.StackBelow(0x100, top);
        EXPECT_TRUE(list.Update()) << "pass " << pass;
    }
    EXPECT_FALSE(Item(0x100)->UAC());
    EXPECT_TRUE(AllShown(0x100));
    ExpectStackedBelow(0x100);
}

// Ways for strips that were placed beneath their window to be out of place
// by the next pass, the window itself unchanged.
struct DisplacementCase {
    const char* name;
    friend void PrintTo(const DisplacementCase& c, std::ostream* os) { *os << c.name; }
    void (*displace)(SimDesktop& desktop, WindowHandle window, const std::array<WindowHandle, 4>& strips);
    bool placed_again;  // false: the strips still count as in place
};

class DisplacedAfterLandingTest : public EngineTest, public testing::WithParamInterface<DisplacementCase> {};

// Each placement lands beneath the window, and before the next pass
// something moves the strips away or comes between, pass after pass (under
// Wine a strip's layered update restacks it directly above its window while
// its fade runs or when it is recoloured, and a thread's hidden IME window
// lies directly beneath its first window). The placements did land: the
// window is never given up on, and its strips end up directly beneath it,
// hidden windows passed over.
TEST_P(DisplacedAfterLandingTest, IsNeverGivenUp) {
    AddWindow(0x100, {100, 100, 500, 400});
    desktop.AddWindow({.Handle = 0x910, .ClassName = u"IME", .Style = 0x84000000, .WindowRect = {0, 0, 1, 1}});
    list.Update();
    ExpectStackedBelow(0x100);
    for (int pass = 0; pass < 6; ++pass) {
        GetParam().displace(desktop, 0x100, StripsOf(0x100));
        const int before = PlacementsOf(0x100);
        EXPECT_EQ(list.Update(), GetParam().placed_again) << "pass " << pass;
        ASSERT_NE(Item(0x100), nullptr);
        EXPECT_FALSE(Item(0x100)->UAC()) << "pass " << pass;
        EXPECT_EQ(PlacementsOf(0x100) - before, GetParam().placed_again ? 4 : 0) << "pass " << pass;
    }
    EXPECT_FALSE(list.Update());
    EXPECT_TRUE(AllShown(0x100));
    std::vector<WindowHandle> shown_below;
    const auto order = desktop.ZOrder();
    for (auto at = std::find(order.begin(), order.end(), WindowHandle{0x100}) + 1;
         at != order.end() && shown_below.size() < 4; ++at) {
        if (desktop.IsShown(*at)) {
            shown_below.push_back(*at);
        }
    }
    const auto strips = StripsOf(0x100);
    EXPECT_EQ(shown_below,
              (std::vector<WindowHandle>{strips[SlotOf(StripSide::Right)], strips[SlotOf(StripSide::Left)],
                                         strips[SlotOf(StripSide::Bottom)], strips[SlotOf(StripSide::Top)]}));
}

void LiftAboveTheWindow(SimDesktop& d, WindowHandle window, const std::array<WindowHandle, 4>& strips) {
    for (const WindowHandle strip : strips) {
        d.StackAbove(strip, window);
    }
}
void HiddenWindowBetween(SimDesktop& d, WindowHandle window, const std::array<WindowHandle, 4>&) {
    d.StackBelow(0x910, window);
}
void LiftedAndAHiddenWindowBelow(SimDesktop& d, WindowHandle window, const std::array<WindowHandle, 4>& strips) {
    LiftAboveTheWindow(d, window, strips);
    d.StackBelow(0x910, window);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DisplacedAfterLandingTest,
    testing::Values(DisplacementCase{"LiftedAboveTheWindow", LiftAboveTheWindow, true},
                    DisplacementCase{"HiddenWindowBetween", HiddenWindowBetween, false},
                    DisplacementCase{"LiftedAndAHiddenWindowBelow", LiftedAndAHiddenWindowBelow, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, WindowDestroyedBetweenEnumerationAndPlacement) {
    AddWindow(0x100, {100, 100, 500, 400});
    AddWindow(0x200, {600, 100, 900, 400});
    list.Update();
    // 0x300 is new in the fatal pass: it never had strips.
    AddWindow(0x300, {0, 500, 300, 700});
    // Called within Update after the windows have been listed, so the pass goes on with two
    // handles that no longer exist. One of them has strips to lose, the other is about to get its
    // first.
    desktop.AfterEnumeration = [this] {
        desktop.DestroyWindow(0x100);
        desktop.DestroyWindow(0x300);
    };
    list.Update();
    // Left in place, it would run in the next pass as well and destroy the same windows again.
    desktop.AfterEnumeration = nullptr;
    // The item remains because the window was still listed in this pass; only its strips are gone.
    // The next listing no longer has it, and then the item goes.
    ASSERT_NE(Item(0x100), nullptr);
    EXPECT_EQ(StripsOf(0x100), (std::array<WindowHandle, 4>{}));
    ASSERT_NE(Item(0x300), nullptr);
    EXPECT_EQ(StripsOf(0x300), (std::array<WindowHandle, 4>{}));
    EXPECT_TRUE(AllShown(0x200));
    EXPECT_EQ(desktop.Strips().size(), 4u);

    list.Update();
    EXPECT_EQ(Item(0x100), nullptr);
    EXPECT_EQ(Item(0x300), nullptr);
    EXPECT_EQ(list.Count(), 1u);
}

// Ways for a window to stop being accepted.
struct LeaveCase {
    const char* name;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
    // Each function receives everything and uses what it needs, so that causes in the desktop and
    // in the settings fit one table.
    void (*leave)(SimDesktop& desktop, ShadowSettings& settings, WindowHandle window);
};

class LeaveTest : public EngineTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, ItemDiesAndItsStripsClose) {
    AddWindow(0x100, {100, 100, 500, 400});
    // The different class name keeps this window accepted when the exclusion of Notepad applies.
    AddWindow(0x200, {600, 100, 900, 400}).ClassName = u"Other";
    list.Update();
    const auto kept = StripsOf(0x200);

    GetParam().leave(desktop, settings, 0x100);
    list.Update();
    EXPECT_EQ(Item(0x100), nullptr);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(desktop.Counters().StripsClosed, 4);
    EXPECT_EQ(desktop.Strips().size(), 4u);
    // The other window keeps its very strips; they are not rebuilt when the list closes the gap.
    EXPECT_EQ(StripsOf(0x200), kept);
}

void Destroy(SimDesktop& desktop, ShadowSettings&, WindowHandle window) {
    desktop.DestroyWindow(window);
}
void Hide(SimDesktop& desktop, ShadowSettings&, WindowHandle window) {
    desktop.Window(window).Style &= ~style::Visible;
}
void ExcludeNotepad(SimDesktop&, ShadowSettings& settings, WindowHandle) {
    // Written in lower case on purpose: the window's class is Notepad, and the match ignores case.
    settings.ExcludeClassNames.SetText(u"notepad");
}

INSTANTIATE_TEST_SUITE_P(Table, LeaveTest,
                         testing::Values(LeaveCase{"Destroyed", Destroy}, LeaveCase{"Hidden", Hide},
                                         LeaveCase{"ClassExcluded", ExcludeNotepad}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, FindsHandlesThatLieFarApart) {
    // Chosen to break an order by subtraction or by signed values: in 32 bits 0xFFFFFFF0 - 0x10
    // read as signed is -32, which would put the larger handle first.
    std::vector<WindowHandle> handles = {0xFFFFFFF0, 0x10, 0x80000000, 0x7FFFFFF1, 0x20};
    // These values exist only where a handle has 64 bits. The branch is compiled everywhere, as
    // this is no template, so the casts keep the constants valid for a narrower handle.
    if constexpr (sizeof(WindowHandle) >= 8) {
        handles.push_back(static_cast<WindowHandle>(0x100000010ull));
        handles.push_back(static_cast<WindowHandle>(0xFFFFFFFFFFFFFFF0ull));
        handles.push_back(static_cast<WindowHandle>(0x8000000000000010ull));
    }
    std::int32_t x = 0;
    for (const WindowHandle handle : handles) {
        AddWindow(handle, XYWH(x, 0, 100, 100));
        x += 150;
    }
    list.Update();
    // The second pass has to find every item again by its handle. A wrong search would make
    // duplicates or new strips.
    list.Update();

    auto sorted = handles;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(list.Count(), handles.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(list.GetVisibleWindowItem(i).Handle(), sorted[i]);
        // A value outside the list, so that an index left unset would be noticed.
        std::size_t index = 99;
        EXPECT_TRUE(list.Find(sorted[i], index));
        EXPECT_EQ(index, i);
    }
    // Every window keeps one set of strips, ranked by z-order, also when the
    // z-order turns upside down.
    EXPECT_EQ(desktop.Strips().size(), 4 * handles.size());
    for (std::size_t i = 0; i < handles.size(); ++i) {
        // Windows are added from top to bottom, so the rank follows the order of adding, while the
        // place in the list follows the handle.
        EXPECT_EQ(Item(handles[i])->ZOrder(), static_cast<std::int32_t>(i));
    }
    // Going backwards, each window is moved to the very bottom with its strips after it, right one
    // first. The last window ends on top with its chain intact, and handle i gets the rank size -
    // 1 - i.
    for (auto handle = handles.rbegin(); handle != handles.rend(); ++handle) {
        const auto strips = StripsOf(*handle);
        desktop.StackBelow(*handle, desktop.ZOrder().back());
        for (const WindowHandle strip : {strips[3], strips[2], strips[1], strips[0]}) {
            desktop.StackBelow(strip, desktop.ZOrder().back());
        }
    }
    list.Update();
    ASSERT_EQ(list.Count(), handles.size());
    EXPECT_EQ(desktop.Strips().size(), 4 * handles.size());
    for (std::size_t i = 0; i < handles.size(); ++i) {
        EXPECT_EQ(Item(handles[i])->ZOrder(), static_cast<std::int32_t>(handles.size() - 1 - i));
    }
    // Absent handles report where they belong.
    for (const WindowHandle missing :
         {WindowHandle{0}, WindowHandle{0x11}, WindowHandle{0x80000001}, ~WindowHandle{0}}) {
        // On a miss the index is where the handle would have to be inserted: 0 goes to the front,
        // 0x11 right after 0x10 at index 1, and the highest value at the end, equal to the size.
        std::size_t index = 99;
        EXPECT_FALSE(list.Find(missing, index));
        EXPECT_EQ(index,
                  static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), missing) -
                                           sorted.begin()));
    }
}

TEST_F(EngineTest, EmptyListFindsNothing) {
    std::size_t index = 99;
    EXPECT_FALSE(list.Find(0x100, index));
    // The index is set even when there is nothing to search, to the only place an insertion could
    // go.
    EXPECT_EQ(index, 0u);
}

TEST_F(EngineTest, DestroyingTheListClosesEveryStrip) {
    AddWindow(0x100, {100, 100, 500, 400});
    AddWindow(0x200, {600, 100, 900, 400});
    // A second list on the same desktop, held by pointer so that the test can choose when it is
    // destroyed.
    auto own = std::make_unique<TVisibleWindowItemList>(desktop, settings);
    own->Update();
    list.Update();
    // Two windows with four strips from each of two lists. Neither list takes the other's strips
    // for windows that need a shadow.
    EXPECT_EQ(desktop.Strips().size(), 16u);

    own.reset();
    // Only the destroyed list's strips are gone. Each list closes what it made and leaves the
    // rest.
    EXPECT_EQ(desktop.Strips().size(), 8u);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_TRUE(desktop.Strips().empty());
}

// The engine with the desktop's processes: a program on the excluded list
// loses its shadows in the next pass, one on the added list gets them for a
// frameless window.
TEST_F(EngineTest, ProgramRulesDecideWhichWindowsGetStrips) {
    desktop.SetProgram(0x41, u"game.exe");
    desktop.SetProgram(0x42, u"palette.exe");
    AddWindow(0x100, {100, 100, 500, 400}).ProcessId = 0x41;
    AddWindow(0x200, {600, 100, 900, 400}, 0x94000000).ProcessId = 0x42;  // frameless popup
    settings.ExcludePrograms.SetText(u"GAME.exe");
    settings.IncludePrograms.SetText(u"palette.exe");
    TVisibleWindowItemList programs{desktop, settings, &desktop};
    programs.Update();
    ASSERT_EQ(programs.Count(), 1u);
    EXPECT_EQ(programs.GetVisibleWindowItem(0).Handle(), 0x200u);
    const auto strips = desktop.Strips();
    ASSERT_EQ(strips.size(), 4u);
    EXPECT_EQ(desktop.ZOrder(), (std::vector<WindowHandle>{0x100, 0x200, strips[0], strips[1], strips[2], strips[3]}));
    for (const WindowHandle strip : strips) {
        EXPECT_TRUE(desktop.IsShown(strip));
    }
}

// A shadow cast from above at 150 %: the offset is scaled as the size is,
// the bottom strip reaches 2 x 9 pixels further below the window than the
// top one above it, and the strips still lie directly beneath the window.
TEST_F(EngineTest, OffsetCastsTheShadowDownScaledForTheMonitor) {
    desktop.SetMonitors({{{0, 0, 2880, 1620}, {0, 0, 2880, 1580}, 144}});
    settings.ShadowOffsetY = 6;
    AddWindow(0x100, {300, 300, 900, 700});
    list.Update();
    const auto bounds = BoundsOf(0x100);
    const Rect top = bounds[SlotOf(StripSide::Top)];
    const Rect bottom = bounds[SlotOf(StripSide::Bottom)];
    // Size 27, inner shift 5, offset 9.
    EXPECT_EQ(300 - top.top, 27 - 5 - 9);
    EXPECT_EQ(bottom.bottom - 700, 27 - 5 + 9);
    EXPECT_EQ(top.left, 300 + 5 - 27);
    EXPECT_TRUE(AllShown(0x100));
    ExpectStackedBelow(0x100);
    // The bottom strip shows the silhouette's inside below the window at full strength.
    const auto strips = StripsOf(0x100);
    const Bitmap image = desktop.StripImage(strips[SlotOf(StripSide::Bottom)]);
    EXPECT_EQ(image.Pixel(static_cast<int>(600 - bottom.left), static_cast<int>(701 - bottom.top)),
              PremultiplyColor(defaults::ShadowColor));
}

}  // namespace
}  // namespace core
