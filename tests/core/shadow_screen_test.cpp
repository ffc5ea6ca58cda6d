// Shadows on the screens they are seen on: rounded corners, the DPI of each
// monitor, several monitors, full-screen windows and the system's animation
// and high-contrast settings, over the simulated desktop.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/shadow_bitmap.h"
#include "core/visible_window_item_list.h"
#include "core/window_corners.h"
#include "tests/core/sim_desktop.h"

namespace core {
namespace {

// A visible overlapped window, sizable.
constexpr std::uint32_t Sizable = 0x14CF0000;

Monitor Screen(Rect bounds, std::uint32_t dpi = 96) {
    return {bounds, {bounds.left, bounds.top, bounds.right, bounds.bottom - 40}, dpi};
}

bool Overlap(const Rect& a, const Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

Rect Grown(Rect r, std::int32_t by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// The strips around g at depth s, for a silhouette whose corners have radius
// r: top and bottom reach r under the window, the sides are r shorter at
// each end. With r 0 they are the classic strips.
std::array<Rect, 4> StripRects(const Rect& g, std::int32_t s, std::int32_t r = 0) {
    return {Rect{g.left - s, g.top - s, g.right + s, g.top + r},
            Rect{g.left - s, g.bottom - r, g.right + s, g.bottom + s},
            Rect{g.left - s, g.top + r, g.left, g.bottom - r}, Rect{g.right, g.top + r, g.right + s, g.bottom - r}};
}

class ScreenTest : public testing::Test {
protected:
    ScreenTest() : settings(CompareTextOrdinalIgnoreCase) { SetDefaultSettings(settings); }
    void TearDown() override { EXPECT_EQ(desktop.LookMisuses(), 0); }

    SimWindow& AddWindow(WindowHandle handle, Rect rect) {
        return desktop.AddWindow({.Handle = handle,
                                  .ClassName = u"Notepad",
                                  .Style = Sizable,
                                  .WindowRect = rect,
                                  .ClientRect = {0, 0, static_cast<std::int32_t>(rect.Width() - 16),
                                                 static_cast<std::int32_t>(rect.Height() - 39)}});
    }

    // The window's strips by slot; 0 for an empty slot.
    std::array<WindowHandle, 4> StripsOf(WindowHandle window) {
        std::array<WindowHandle, 4> strips{};
        std::size_t index = 0;
        if (list.Find(window, index)) {
            for (std::size_t i = 0; i < 4; ++i) {
                const ShadowStrip* strip = list.GetVisibleWindowItem(index).FormShadow(kStripSides[i]);
                strips[i] = strip != nullptr ? strip->Handle() : 0;
            }
        }
        return strips;
    }

    // The window's strips that are on screen.
    std::vector<WindowHandle> ShownStripsOf(WindowHandle window) {
        std::vector<WindowHandle> shown;
        for (const WindowHandle strip : StripsOf(window)) {
            if (strip != 0 && desktop.IsShown(strip)) {
                shown.push_back(strip);
            }
        }
        return shown;
    }

    Rect BoundsOf(WindowHandle strip) { return desktop.Window(strip).WindowRect; }

    // Where the window's strips are, by slot.
    std::array<Rect, 4> StripBoundsOf(WindowHandle window) {
        std::array<Rect, 4> bounds{};
        const auto strips = StripsOf(window);
        for (std::size_t i = 0; i < 4; ++i) {
            bounds[i] = strips[i] != 0 ? BoundsOf(strips[i]) : Rect{};
        }
        return bounds;
    }

    // The corner radius of the silhouette each strip draws, by slot.
    std::array<std::int32_t, 4> RadiiOf(WindowHandle window) {
        std::array<std::int32_t, 4> radii{};
        const auto strips = StripsOf(window);
        for (std::size_t i = 0; i < 4; ++i) {
            radii[i] = strips[i] != 0 ? desktop.Strip(strips[i]).Shape.Radius : -1;
        }
        return radii;
    }

    // What the window's strips show on screen, pixel by pixel, in region
    // (screen coordinates); no two strips may cover the same pixel.
    Bitmap Paint(WindowHandle window, const Rect& region) {
        Bitmap canvas(static_cast<int>(region.Width()), static_cast<int>(region.Height()));
        std::vector<bool> covered(canvas.Pixels().size());
        for (const WindowHandle strip : ShownStripsOf(window)) {
            const Bitmap image = desktop.StripImage(strip);
            const Rect bounds = BoundsOf(strip);
            for (std::int32_t y = std::max(bounds.top, region.top); y < std::min(bounds.bottom, region.bottom); ++y) {
                for (std::int32_t x = std::max(bounds.left, region.left); x < std::min(bounds.right, region.right);
                     ++x) {
                    const std::size_t at =
                        static_cast<std::size_t>(y - region.top) * canvas.Width() + (x - region.left);
                    if (covered[at]) {
                        ADD_FAILURE() << "two strips cover " << x << "," << y;
                    }
                    covered[at] = true;
                    canvas.View().Pixel(x - region.left, y - region.top) = image.Pixel(x - bounds.left, y - bounds.top);
                }
            }
        }
        return canvas;
    }

    void ExpectStackedBelow(WindowHandle window) {
        const auto order = desktop.ZOrder();
        const auto at = std::find(order.begin(), order.end(), window);
        ASSERT_NE(at, order.end());
        const auto strips = StripsOf(window);
        const std::vector<WindowHandle> below(at + 1, at + std::min<std::ptrdiff_t>(5, order.end() - at));
        EXPECT_EQ(below, (std::vector<WindowHandle>{strips[3], strips[2], strips[1], strips[0]}));
    }

    SimDesktop desktop;
    ShadowSettings settings;
    TVisibleWindowItemList list{desktop, settings};
};

// The documented fall-off at distance d from the silhouette, in a strip
// `depth` deep: the opacity before rounding.
double FallOff(const ShadowSettings& settings, std::uint32_t color, double d, int depth) {
    const double a = color >> 24;
    if (d <= 0 || d >= depth) {
        return 0;
    }
    if (settings.ShadowMode == SettingOf(ShadowMode::Linear)) {
        return a * (1 - d / depth);
    }
    const double r = SigmoidR(settings.Sigmoid);
    const double lower = 1 / (1 + r);
    const double upper = 1 / (1 + 1 / r);
    const double t = 2 * d / depth - 1;
    return a * std::clamp((1 / (1 + std::pow(r, t)) - lower) / (upper - lower), 0.0, 1.0);
}

// --- Rounded corners ------------------------------------------------------------

struct CornerCase {
    const char* name;
    friend void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t dpi;
    std::int32_t system_radius;  // at 96 DPI
    CornerPreference wish;       // what the window asks of its corners
    bool told;                   // whether the system tells it (Windows 11 does not)
    std::int32_t inner_shift;    // setting, at 96 DPI
    std::int32_t mode;
    // At the monitor's DPI:
    std::int32_t radius;
    std::int32_t shift;
    std::int32_t depth;
};

class RoundedCorners : public ScreenTest, public testing::WithParamInterface<CornerCase> {};

// Around a rounded corner the shadow lies as it lies along an edge: each
// pixel's opacity is the fall-off of its distance from the window's rounded
// frame (plus the inner shift, by which the shadow starts under the window).
// The cut-out between the arc and the square corner is filled so, neither left
// see-through nor darkened as a square notch; under the window, past the
// inner shift, the strips draw nothing.
TEST_P(RoundedCorners, FillTheCutOutWithTheFallOffOfTheDistanceFromTheArc) {
    const auto& c = GetParam();
    desktop.SetMonitors({Screen({0, 0, 3840, 2160}, c.dpi)});
    desktop.SetCornerRadius(c.system_radius);
    desktop.SetCornerPreferencesReadable(c.told);
    settings.InnerShift = c.inner_shift;
    settings.ShadowMode = c.mode;
    const Rect frame = {400, 300, 1400, 1000};
    AddWindow(0x100, frame).Corners = c.wish;
    desktop.SetForeground(0x100);
    list.Update();
    ASSERT_EQ(ShownStripsOf(0x100).size(), 4u);

    // The top-left corner; the others are its mirror images.
    const std::int32_t r = c.radius;
    const std::int32_t k = c.shift;
    const std::int32_t s = c.depth;
    const Rect region = {frame.left - s - 2, frame.top - s - 2, frame.left + r + k + 3, frame.top + r + k + 3};
    const Bitmap painted = Paint(0x100, region);
    const std::int64_t cx = frame.left + r;  // the arc's centre
    const std::int64_t cy = frame.top + r;
    const auto alpha_at = [&](std::int32_t x, std::int32_t y) {
        return painted.Pixel(x - region.left, y - region.top) >> 24;
    };
    for (std::int32_t y = region.top; y < region.bottom; ++y) {
        for (std::int32_t x = region.left; x < region.right; ++x) {
            // A pixel's distance is that of its outer corner: the one a shadow
            // pixel touching the silhouette has at distance 1 (or sqrt 2).
            double d = 0;
            bool none = false;
            if (x < cx && y < cy) {
                const std::int64_t n = (cx - x) * (cx - x) + (cy - y) * (cy - y);
                const std::int64_t inner = std::int64_t{r - k} * (r - k);
                const std::int64_t outer = std::int64_t{s + r - k} * (s + r - k);
                none = n <= inner || n >= outer;
                d = std::sqrt(static_cast<double>(n)) - r + k;
            } else {
                d = x >= cx ? frame.top + k - y : frame.left + k - x;
                none = d <= 0 || d >= s;
            }
            const std::uint32_t alpha = alpha_at(x, y);
            if (none) {
                ASSERT_EQ(alpha, 0u) << x << "," << y;
            } else {
                const double expected = FallOff(settings, defaults::ShadowColorF, d, s);
                ASSERT_NEAR(alpha, expected, 1.0) << x << "," << y << " at distance " << d;
            }
        }
    }
    // Spelled out: the frame's square corner lies in the cut-out, and is
    // shaded, no darker than the shadow right beside a straight edge; a pixel
    // inside the window's arc, past the shift, is not.
    EXPECT_GT(alpha_at(frame.left, frame.top), 0u);
    EXPECT_LE(alpha_at(frame.left, frame.top), alpha_at(frame.left + r + 2, frame.top + k - 1)) << "no dark notch";
    EXPECT_EQ(alpha_at(frame.left + r, frame.top + r), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundedCorners,
    testing::Values(
        // Windows 11: the system rounds, and will not tell what the window asks.
        CornerCase{"Radius8At96Dpi", 96, 8, CornerPreference::Default, false, 3, 2, 8, 3, 18},
        CornerCase{"Radius8At96DpiLinear", 96, 8, CornerPreference::Default, false, 3, 1, 8, 3, 18},
        CornerCase{"Radius8At96DpiWithoutShift", 96, 8, CornerPreference::Default, false, 0, 2, 8, 0, 18},
        CornerCase{"Radius12At144Dpi", 144, 8, CornerPreference::Default, false, 3, 2, 12, 5, 27},
        CornerCase{"Radius16At192DpiLinear", 192, 8, CornerPreference::Default, false, 3, 1, 16, 6, 36},
        // A wish nobody can read is taken for the default.
        CornerCase{"UnreadWishForSmallCorners", 96, 8, CornerPreference::RoundSmall, false, 3, 2, 8, 3, 18},
        // A system that tells the wish has it honoured.
        CornerCase{"SmallCornersTold", 96, 8, CornerPreference::RoundSmall, true, 3, 2, 4, 3, 18},
        CornerCase{"RoundCornersTold", 96, 8, CornerPreference::Round, true, 3, 1, 8, 3, 18}),
    [](const auto& info) { return std::string(info.param.name); });

struct SquareCase {
    const char* name;
    friend void PrintTo(const SquareCase& c, std::ostream* os) { *os << c.name; }
    std::int32_t system_radius;
    CornerPreference wish;
    bool told;
    bool arranged;
};

class SquareCorners : public ScreenTest, public testing::WithParamInterface<SquareCase> {};

// Where the system rounds nothing (before Windows 11, in a remote session),
// where it does not round the window (snapped or arranged into a layout), or
// where the window is known to ask for square corners, the strips are where
// they always were and show what they always showed.
TEST_P(SquareCorners, GiveTheClassicRectanglesAndPixels) {
    desktop.SetCornerRadius(GetParam().system_radius);
    desktop.SetCornerPreferencesReadable(GetParam().told);
    SimWindow& window = AddWindow(0x100, {100, 100, 500, 400});
    window.Corners = GetParam().wish;
    window.Arranged = GetParam().arranged;
    desktop.SetForeground(0x100);
    list.Update();
    const auto strips = StripsOf(0x100);
    const auto classic = StripRects({103, 103, 497, 397}, 18);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Rect bounds = BoundsOf(strips[i]);
        EXPECT_EQ(bounds, classic[i]);
        const Bitmap expected = [&] {
            Bitmap b(static_cast<int>(bounds.Width()), static_cast<int>(bounds.Height()));
            GenerateStrip(b.View(), kStripSides[i], ShadowMode::Sigmoid, defaults::ShadowColorF, SigmoidR(40));
            return b;
        }();
        const Bitmap shown = desktop.StripImage(strips[i]);
        EXPECT_TRUE(std::equal(shown.Pixels().begin(), shown.Pixels().end(), expected.Pixels().begin(),
                               expected.Pixels().end()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SquareCorners,
    testing::Values(SquareCase{"SystemRoundsNothing", 0, CornerPreference::Default, false, false},
                    SquareCase{"SystemRoundsNothingWhateverTheWindowAsks", 0, CornerPreference::Round, true, false},
                    SquareCase{"ArrangedWindow", 8, CornerPreference::Default, false, true},
                    SquareCase{"ArrangedWindowWhateverItAsks", 8, CornerPreference::Round, true, true},
                    SquareCase{"WindowAsksForSquareCornersTold", 8, CornerPreference::DoNotRound, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The system's 8 less the default inner shift of 3, at 96 DPI.
constexpr std::array<std::int32_t, 4> kRounded = {5, 5, 5, 5};
constexpr std::array<std::int32_t, 4> kSquare = {0, 0, 0, 0};
constexpr std::uint32_t kWindows11Build = 22631;

// Windows 11 draws a snapped window square: so do its strips, from the pass
// that sees the snap move it, and rounded again once it leaves its place.
TEST_F(ScreenTest, ASnappedWindowHasSquareStripsUntilItIsUnsnapped) {
    desktop.SetCornerRadius(8);
    const Rect floating = {400, 300, 1400, 1000};
    AddWindow(0x100, floating);
    list.Update();
    ASSERT_EQ(RadiiOf(0x100), kRounded);
    ASSERT_EQ(StripBoundsOf(0x100), StripRects(Grown(floating, -3), 18, 5));

    // Snapped to the left half of the screen: moved and arranged at once.
    desktop.Window(0x100).WindowRect = {0, 0, 960, 1040};
    desktop.Window(0x100).Arranged = true;
    EXPECT_TRUE(list.Update());
    EXPECT_EQ(RadiiOf(0x100), kSquare);
    // The classic strips, cut at the screen's left and top edges.
    EXPECT_EQ(StripBoundsOf(0x100), (std::array<Rect, 4>{Rect{0, 0, 975, 3}, Rect{0, 1037, 975, 1055},
                                                         Rect{0, 3, 3, 1037}, Rect{957, 3, 975, 1037}}));
    ExpectStackedBelow(0x100);
    desktop.ResetCounters();
    EXPECT_FALSE(list.Update());

    // Dragged away: its old size again, and no longer arranged.
    desktop.Window(0x100).WindowRect = floating;
    desktop.Window(0x100).Arranged = false;
    EXPECT_TRUE(list.Update());
    EXPECT_EQ(RadiiOf(0x100), kRounded);
    EXPECT_EQ(StripBoundsOf(0x100), StripRects(Grown(floating, -3), 18, 5));
    ExpectStackedBelow(0x100);
}

struct RestoreCase {
    const char* name;
    friend void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }
    Rect place;  // before it is maximized and once it is restored
    bool arranged;
    std::array<std::int32_t, 4> radii;
};

class MaximizedAndRestored : public ScreenTest, public testing::WithParamInterface<RestoreCase> {};

// A maximized window has no shadow, though it does not cover its monitor
// (its frame stops at the taskbar); restored, it has its strips again with
// the corners of the place it went back to: rounded in the open, square in
// the half of the screen it had been snapped to.
TEST_P(MaximizedAndRestored, GetsTheCornersOfThePlaceItGoesBackTo) {
    const auto& c = GetParam();
    desktop.SetCornerRadius(8);
    AddWindow(0x100, c.place).Arranged = c.arranged;
    list.Update();
    ASSERT_EQ(RadiiOf(0x100), c.radii);

    desktop.Window(0x100).Style |= style::Maximize;
    desktop.Window(0x100).WindowRect = {-8, -8, 1928, 1048};
    EXPECT_TRUE(list.Update());
    EXPECT_TRUE(ShownStripsOf(0x100).empty());

    desktop.Window(0x100).Style &= ~style::Maximize;
    desktop.Window(0x100).WindowRect = c.place;
    EXPECT_TRUE(list.Update());
    EXPECT_EQ(ShownStripsOf(0x100).size(), 4u);
    EXPECT_EQ(RadiiOf(0x100), c.radii);
    ExpectStackedBelow(0x100);
}

INSTANTIATE_TEST_SUITE_P(Table, MaximizedAndRestored,
                         testing::Values(RestoreCase{"InTheOpen", {400, 300, 1400, 1000}, false, kRounded},
                                         RestoreCase{"SnappedToTheRightHalf", {960, 0, 1920, 1040}, true, kSquare}),
                         [](const auto& info) { return std::string(info.param.name); });

// In a remote session Windows 11 rounds no window: every shadow turns
// square in the pass after the system said so, and rounded again once the
// session is back at the console.
TEST_F(ScreenTest, ARemoteSessionSquaresEveryShadowUntilItEnds) {
    desktop.SetCornerRadius(SystemCornerRadiusAt96(kWindows11Build, false));
    const std::array<Rect, 2> frames = {Rect{100, 100, 500, 400}, Rect{600, 100, 900, 400}};
    AddWindow(0x100, frames[0]);
    AddWindow(0x200, frames[1]);
    list.Update();

    desktop.SetCornerRadius(SystemCornerRadiusAt96(kWindows11Build, true));
    EXPECT_TRUE(list.Update());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const WindowHandle window = 0x100 * (i + 1);
        EXPECT_EQ(RadiiOf(window), kSquare);
        EXPECT_EQ(StripBoundsOf(window), StripRects(Grown(frames[i], -3), 18));
        ExpectStackedBelow(window);
    }

    desktop.SetCornerRadius(SystemCornerRadiusAt96(kWindows11Build, false));
    EXPECT_TRUE(list.Update());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const WindowHandle window = 0x100 * (i + 1);
        EXPECT_EQ(RadiiOf(window), kRounded);
        EXPECT_EQ(StripBoundsOf(window), StripRects(Grown(frames[i], -3), 18, 5));
    }
}

// A window that comes between a window and its strips has them placed
// again with the corners they had: nothing of the window changed, so
// nothing is asked of its corners.
TEST_F(ScreenTest, ARestackPlacesTheStripsAgainWithoutAskingForTheCorners) {
    desktop.SetCornerRadius(8);
    AddWindow(0x100, {400, 300, 1400, 1000});
    list.Update();
    desktop.AddWindow({.Handle = 0x900, .ClassName = u"Popup", .Style = 0x94000000, .WindowRect = {0, 0, 40, 40}});
    desktop.StackBelow(0x900, 0x100);
    desktop.ResetCounters();
    EXPECT_TRUE(list.Update());
    EXPECT_EQ(desktop.Counters().Placements, 4);
    EXPECT_EQ(desktop.Counters().CornerQueries, 0);
    EXPECT_EQ(desktop.Counters().ArrangementQueries, 0);
    EXPECT_EQ(RadiiOf(0x100), kRounded);
    ExpectStackedBelow(0x100);
}

// --- DPI --------------------------------------------------------------------------

struct DpiCase {
    const char* name;
    friend void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t dpi;
    std::int32_t depth;  // ShadowSize 18 at this DPI
    std::int32_t shift;  // InnerShift 3 at this DPI
};

class MonitorDpi : public ScreenTest, public testing::WithParamInterface<DpiCase> {};

// The settings are pixels at 96 DPI: on a 150 % monitor the strips are half
// as deep again and start half as far again under the window, and each is
// drawn as deep as it is placed.
TEST_P(MonitorDpi, ScalesTheStrips) {
    const auto& c = GetParam();
    desktop.SetMonitors({Screen({0, 0, 3840, 2160}, c.dpi)});
    const Rect frame = {400, 300, 1400, 1000};
    AddWindow(0x100, frame);
    list.Update();
    const auto strips = StripsOf(0x100);
    const auto classic = StripRects(Grown(frame, -c.shift), c.depth);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BoundsOf(strips[i]), classic[i]);
    }
    const Rect top = BoundsOf(strips[SlotOf(StripSide::Top)]);
    Bitmap expected(static_cast<int>(top.Width()), c.depth);
    GenerateStrip(expected.View(), StripSide::Top, ShadowMode::Sigmoid, defaults::ShadowColor, SigmoidR(40));
    const Bitmap shown = desktop.StripImage(strips[SlotOf(StripSide::Top)]);
    EXPECT_TRUE(
        std::equal(shown.Pixels().begin(), shown.Pixels().end(), expected.Pixels().begin(), expected.Pixels().end()));
}

INSTANTIATE_TEST_SUITE_P(Table, MonitorDpi,
                         testing::Values(DpiCase{"Percent100", 96, 18, 3}, DpiCase{"Percent125", 120, 23, 4},
                                         DpiCase{"Percent150", 144, 27, 5}, DpiCase{"Percent200", 192, 36, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SharedCase {
    const char* name;
    friend void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }
    Rect window;
    std::int32_t depth;
};

class TwoMonitorsDpi : public ScreenTest, public testing::WithParamInterface<SharedCase> {};

// A 100 % monitor beside a 200 % one: a window across both takes the DPI of
// the one that holds most of it, and keeps its strips on both.
TEST_P(TwoMonitorsDpi, TheMonitorWithTheLargerShareDecides) {
    desktop.SetMonitors({Screen({0, 0, 1920, 1080}, 96), Screen({1920, 0, 5760, 2160}, 192)});
    AddWindow(0x100, GetParam().window);
    list.Update();
    const auto strips = StripsOf(0x100);
    ASSERT_EQ(ShownStripsOf(0x100).size(), 4u);
    EXPECT_EQ(BoundsOf(strips[SlotOf(StripSide::Top)]).Height(), GetParam().depth);
    EXPECT_EQ(BoundsOf(strips[SlotOf(StripSide::Left)]).Width(), GetParam().depth);
    EXPECT_EQ(BoundsOf(strips[SlotOf(StripSide::Right)]).Width(), GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(Table, TwoMonitorsDpi,
                         testing::Values(SharedCase{"MostOnThe100PercentMonitor", {1500, 100, 2100, 500}, 18},
                                         SharedCase{"MostOnThe200PercentMonitor", {1800, 100, 2400, 500}, 36},
                                         SharedCase{"AllOnThe200PercentMonitor", {2500, 100, 3100, 500}, 36}),
                         [](const auto& info) { return std::string(info.param.name); });

// The user changes a monitor's scaling: every shadow on it is placed again,
// at its new depth, in the next pass.
TEST_F(ScreenTest, ADpiChangePlacesTheStripsAgain) {
    desktop.SetMonitors({Screen({0, 0, 3840, 2160}, 96)});
    AddWindow(0x100, {400, 300, 1400, 1000});
    list.Update();
    ASSERT_FALSE(list.Update());
    desktop.SetMonitors({Screen({0, 0, 3840, 2160}, 144)});
    desktop.ResetCounters();
    EXPECT_TRUE(list.Update());
    EXPECT_EQ(desktop.Counters().Placements, 4);
    EXPECT_EQ(BoundsOf(StripsOf(0x100)[SlotOf(StripSide::Top)]).Height(), 27);
    ExpectStackedBelow(0x100);
    EXPECT_FALSE(list.Update());
}

// --- Full-screen windows -------------------------------------------------------------

struct FullScreenCase {
    const char* name;
    friend void PrintTo(const FullScreenCase& c, std::ostream* os) { *os << c.name; }
    Rect window;
    std::optional<Rect> visible_frame;
    bool shadowed;
};

class FullScreen : public ScreenTest, public testing::WithParamInterface<FullScreenCase> {};

// A window whose visible frame covers its whole monitor (a game, a video,
// a browser in full-screen mode) gets no shadow, like a maximized one, and
// gets one again once it is an ordinary window.
TEST_P(FullScreen, NoStripsForAWindowOverItsWholeMonitor) {
    const auto& c = GetParam();
    desktop.SetMonitors({Screen({0, 0, 1920, 1080}), Screen({1920, 0, 3840, 1080})});
    AddWindow(0x100, c.window).VisibleFrame = c.visible_frame;
    AddWindow(0x200, {300, 300, 700, 600});
    list.Update();
    EXPECT_EQ(ShownStripsOf(0x100).size(), c.shadowed ? 4u : 0u);
    EXPECT_EQ(StripsOf(0x100) == (std::array<WindowHandle, 4>{}), !c.shadowed);
    EXPECT_EQ(ShownStripsOf(0x200).size(), 4u) << "the other windows keep theirs";

    desktop.Window(0x100).WindowRect = {2000, 100, 2600, 500};
    desktop.Window(0x100).VisibleFrame.reset();
    list.Update();
    EXPECT_EQ(ShownStripsOf(0x100).size(), 4u);
    ExpectStackedBelow(0x100);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FullScreen,
    testing::Values(FullScreenCase{"Borderless", {0, 0, 1920, 1080}, std::nullopt, false},
                    FullScreenCase{"OnTheSecondMonitor", {1920, 0, 3840, 1080}, std::nullopt, false},
                    FullScreenCase{"LargerThanTheMonitor", {-10, -10, 1930, 1090}, std::nullopt, false},
                    FullScreenCase{"CaptionedWithInvisibleBorders", {-7, 0, 1927, 1087}, Rect{0, 0, 1920, 1080}, false},
                    // Sized to the screen, the visible frame leaves a gap.
                    FullScreenCase{"VisibleFrameShortOfTheScreen", {0, 0, 1920, 1080}, Rect{7, 0, 1913, 1073}, true},
                    FullScreenCase{"OverTheWorkArea", {0, 0, 1920, 1040}, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Several monitors -----------------------------------------------------------------

struct SnapCase {
    const char* name;
    friend void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }
    std::vector<Monitor> monitors;
    Rect window;
    std::size_t neighbour;  // the monitor it is snapped against
    std::int32_t inner_shift;
    std::size_t shown;  // strips left on screen
};

class Snapped : public ScreenTest, public testing::WithParamInterface<SnapCase> {};

// A window snapped to the edge of a monitor throws no shadow onto the next
// one. The strip that would lie wholly there stays hidden and out of the
// chain: still passes place nothing, and the window taken back into the
// middle of its monitor shows all four strips again.
TEST_P(Snapped, NoStripPixelOnTheNeighbouringMonitor) {
    const auto& c = GetParam();
    desktop.SetMonitors(c.monitors);
    settings.InnerShift = c.inner_shift;
    AddWindow(0x100, c.window);
    list.Update();
    const std::vector<WindowHandle> shown = ShownStripsOf(0x100);
    EXPECT_EQ(shown.size(), c.shown);
    for (const WindowHandle strip : shown) {
        EXPECT_FALSE(Overlap(BoundsOf(strip), c.monitors[c.neighbour].Bounds));
    }
    desktop.ResetCounters();
    EXPECT_FALSE(list.Update());
    EXPECT_FALSE(list.Update());
    EXPECT_EQ(desktop.Counters().Placements, 0);

    const Rect home = c.monitors[1 - c.neighbour].Bounds;
    desktop.Window(0x100).WindowRect = {home.left + 200, home.top + 200, home.left + 800, home.top + 600};
    EXPECT_TRUE(list.Update());
    EXPECT_EQ(ShownStripsOf(0x100).size(), 4u);
    ExpectStackedBelow(0x100);
    EXPECT_FALSE(list.Update());
}

INSTANTIATE_TEST_SUITE_P(Table, Snapped,
                         testing::Values(
                             // What is left of the strip beside the neighbour lies under the
                             // window's own edge, where the inner shift puts it.
                             SnapCase{"RightHalfOfTheLeftMonitor",
                                      {Screen({0, 0, 1920, 1080}), Screen({1920, 0, 3840, 1080})},
                                      {960, 0, 1920, 1040},
                                      1,
                                      3,
                                      4},
                             SnapCase{"LeftHalfOfTheRightMonitor",
                                      {Screen({0, 0, 1920, 1080}), Screen({1920, 0, 3840, 1080})},
                                      {1920, 0, 2880, 1040},
                                      0,
                                      3,
                                      4},
                             SnapCase{"BesideAMonitorOfAnotherDpi",
                                      {Screen({0, 0, 1920, 1080}, 96), Screen({1920, 0, 5760, 2160}, 192)},
                                      {1200, 300, 1920, 800},
                                      1,
                                      3,
                                      4},
                             // Without the shift the strip beside the neighbour has nothing left.
                             SnapCase{"RightHalfWithoutInnerShift",
                                      {Screen({0, 0, 1920, 1080}), Screen({1920, 0, 3840, 1080})},
                                      {960, 100, 1920, 900},
                                      1,
                                      0,
                                      3},
                             SnapCase{"BottomOfTheUpperMonitorWithoutInnerShift",
                                      {Screen({0, -1080, 1920, 0}), Screen({0, 0, 1920, 1080})},
                                      {200, -600, 900, 0},
                                      1,
                                      0,
                                      3}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The system's settings --------------------------------------------------------------

// With the system's animations off, new strips are told not to fade in (they
// appear at full strength once their delay is over: StripLayer).
TEST_F(ScreenTest, AnimationsOffGiveStripsThatDoNotFadeIn) {
    desktop.SetClientAreaAnimation(false);
    AddWindow(0x100, {100, 100, 500, 400});
    list.Update();
    for (const WindowHandle strip : StripsOf(0x100)) {
        EXPECT_FALSE(desktop.Strip(strip).Look.FadeIn);
    }
    // Animations on again: new strips fade in.
    desktop.SetClientAreaAnimation(true);
    AddWindow(0x200, {600, 100, 900, 400});
    list.Update();
    EXPECT_TRUE(desktop.Strip(StripsOf(0x200)[0]).Look.FadeIn);
}

// A high-contrast theme: the system draws no shadows, nor do we; when it is
// switched off the shadows come back in the next pass.
TEST_F(ScreenTest, HighContrastClosesEveryStripAndItsEndBringsThemBack) {
    AddWindow(0x100, {100, 100, 500, 400});
    AddWindow(0x200, {600, 100, 900, 400});
    list.Update();
    ASSERT_EQ(desktop.Strips().size(), 8u);

    desktop.SetHighContrast(true);
    EXPECT_TRUE(list.Update());
    EXPECT_TRUE(desktop.Strips().empty());
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_FALSE(list.Update());

    desktop.SetHighContrast(false);
    desktop.ResetCounters();
    EXPECT_TRUE(list.Update());
    for (const WindowHandle window : {0x100, 0x200}) {
        EXPECT_EQ(ShownStripsOf(window).size(), 4u);
        ExpectStackedBelow(window);
    }
    EXPECT_EQ(desktop.Counters().FadesStarted, 8);
}

// What the system says of the screen is read once per pass, not once per
// window; what it says of a window's corners only when the window's strips
// are placed after a change.
TEST_F(ScreenTest, TheSystemIsAskedOncePerPass) {
    desktop.SetCornerRadius(8);
    for (int i = 0; i < 10; ++i) {
        AddWindow(0x100 + static_cast<WindowHandle>(i), {100 + 50 * i, 100, 500 + 50 * i, 400});
    }
    list.Update();
    EXPECT_EQ(desktop.Counters().CornerQueries, 10);
    EXPECT_EQ(desktop.Counters().ArrangementQueries, 10);
    desktop.ResetCounters();
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_FALSE(list.Update());
    }
    EXPECT_EQ(desktop.Counters().MonitorReads, 3);
    EXPECT_EQ(desktop.Counters().CornerQueries, 0);
    EXPECT_EQ(desktop.Counters().ArrangementQueries, 0);
}

// Where the system rounds nothing there is nothing to ask of any window.
TEST_F(ScreenTest, NoCornerIsAskedAboutWhereTheSystemRoundsNone) {
    AddWindow(0x100, {100, 100, 500, 400});
    list.Update();
    desktop.Window(0x100).WindowRect = {150, 100, 550, 400};
    list.Update();
    EXPECT_EQ(desktop.Counters().Placements, 8);
    EXPECT_EQ(desktop.Counters().CornerQueries, 0);
    EXPECT_EQ(desktop.Counters().ArrangementQueries, 0);
}

}  // namespace
}  // namespace core
