/*
 * Checks the arithmetic that places a window's shadow: scaling lengths by monitor DPI, finding the
 * monitor a frame is on, clipping shadow strips to screens, and laying out the four strips around
 * a rounded box. The scaling and clipping checks run from tables of named cases, while the rest
 * are single tests with worked rectangles. The monitor constants are shared, so moving one changes
 * expected numbers in several tests. Rectangles are written left, top, right, bottom, with right
 * and bottom lying just outside the area.
 */
#include "core/shadow_geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace core {
namespace {

// Both rectangles of the monitor get the same bounds, so no test here tells one from the other.
// The DPI defaults to 96, the value at which lengths stay unscaled.
Monitor Screen(Rect bounds, std::uint32_t dpi = 96) {
    return {bounds, bounds, dpi};
}

// The strict comparison makes rectangles that only share an edge count as apart: a frame ending at
// x = 1920 does not overlap a monitor starting at 1920.
bool Overlap(const Rect& a, const Rect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// --- DPI ----------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of raw
    // bytes. A friend function is no member, so the brace initialisation of the cases still works.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
    std::int64_t at_96;
    // Zero stands for a monitor that reports no DPI; the length then comes back unscaled.
    std::uint32_t dpi;
    std::int64_t scaled;
};

class DpiScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(DpiScale, RoundsToTheNearestPixelHalvesAwayFromZero) {
    EXPECT_EQ(ScaleForDpi(GetParam().at_96, GetParam().dpi), GetParam().scaled);
}

// The expected value is at_96 * dpi / 96, rounded. For example 18 * 120 / 96 = 22.5 gives 23, and
// -3 * 144 / 96 = -4.5 gives -5, so a negative shift mirrors a positive one. The last case doubles
// the largest 32-bit value, which only fits because the result is 64 bits wide.
INSTANTIATE_TEST_SUITE_P(
    Table, DpiScale,
    testing::Values(ScaleCase{"SizeAt100Percent", 18, 96, 18}, ScaleCase{"SizeAt125Percent", 18, 120, 23},
                    ScaleCase{"SizeAt150Percent", 18, 144, 27}, ScaleCase{"SizeAt200Percent", 18, 192, 36},
                    ScaleCase{"ShiftAt125Percent", 3, 120, 4}, ScaleCase{"ShiftHalfAt150Percent", 3, 144, 5},
                    ScaleCase{"NegativeShiftHalfAt150Percent", -3, 144, -5},
                    ScaleCase{"RadiusAt150Percent", 8, 144, 12}, ScaleCase{"MonitorWithoutDpi", 18, 0, 18},
                    ScaleCase{"LargestSettingWithoutOverflow", std::numeric_limits<std::int32_t>::max(), 192,
                              2 * std::int64_t{std::numeric_limits<std::int32_t>::max()}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Monitors -------------------------------------------------------------------

const Monitor kLeft = Screen({0, 0, 1920, 1080});
// Its lower part, from y = 1080 to 1440, has no counterpart on the left monitor. The clipping case
// with three monitors depends on that.
const Monitor kRight = Screen({1920, 0, 3840, 1440}, 192);  // taller
const Monitor kBelowLeft = Screen({0, 1080, 1920, 2160});

TEST(MonitorOf, TakesTheMonitorThatHoldsMostOfTheFrame) {
    const std::vector<Monitor> monitors = {kLeft, kRight};
    EXPECT_EQ(MonitorOf({1500, 100, 2100, 500}, monitors), 0u);  // 420 left, 180 right
    EXPECT_EQ(MonitorOf({1800, 100, 2400, 500}, monitors), 1u);  // 120 left, 480 right
    EXPECT_EQ(MonitorOf({1820, 100, 2020, 500}, monitors), 0u);  // half and half: the first
    // A frame that touches no monitor gives no index, rather than falling back to the nearest one.
    EXPECT_EQ(MonitorOf({5000, 100, 5400, 500}, monitors), std::nullopt);
    // Areas of two whole 32-bit extents do not wrap.
    EXPECT_EQ(MonitorOf({std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
                        std::vector<Monitor>{kLeft, kEverywhereMonitor}),
              1u);
}

TEST(CoversAMonitor, OnlyAFrameOverTheWholeScreen) {
    const std::vector<Monitor> monitors = {kLeft, kRight};
    EXPECT_TRUE(CoversAMonitor({0, 0, 1920, 1080}, monitors));
    // Reaching past the screen on each side still counts as covering: this frame exceeds the right
    // monitor by 10 pixels on the left and 8 on the other sides. The two checks after it miss the
    // left monitor by a single row and a single column.
    EXPECT_TRUE(CoversAMonitor({1910, -8, 3848, 1448}, monitors));
    EXPECT_FALSE(CoversAMonitor({0, 0, 1920, 1079}, monitors));
    EXPECT_FALSE(CoversAMonitor({1, 0, 1920, 1080}, monitors));
    EXPECT_FALSE(CoversAMonitor({0, 0, 1920, 1080}, std::vector<Monitor>{kEverywhereMonitor}));
}

struct ClipCase {
    const char* name;
    friend void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }
    std::vector<Monitor> monitors;
    Rect frame;
    // Strip before clipping, in the same coordinates as the frame. It may reach outside the frame
    // and the monitors.
    Rect strip;
    Rect shown;  // empty: nothing
};

class ClipToMonitors : public testing::TestWithParam<ClipCase> {};

// The frame, not the strip, decides which monitors count. A strip spilling over a screen edge is
// therefore cut there unless the frame itself reaches the neighbour.
TEST_P(ClipToMonitors, KeepsThePartOnTheFramesMonitors) {
    const auto& c = GetParam();
    const Rect shown = ClipToMonitorsOf(c.strip, c.frame, c.monitors);
    // An empty result may have any coordinates, so only its emptiness is compared, not the exact
    // rectangle.
    if (c.shown.Width() <= 0 || c.shown.Height() <= 0) {
        EXPECT_TRUE(shown.Width() <= 0 || shown.Height() <= 0)
            << shown.left << "," << shown.top << "," << shown.right << "," << shown.bottom;
    } else {
        EXPECT_EQ(shown, c.shown);
    }
    // Never on a monitor the frame does not touch.
    for (const Monitor& m : c.monitors) {
        // Checked for each case in addition to the expected rectangle, so a wrong number typed
        // into the table cannot hide a spill. Empty results are skipped because they cover no
        // pixels.
        if (!Overlap(c.frame, m.Bounds) && shown.Width() > 0 && shown.Height() > 0) {
            EXPECT_FALSE(Overlap(shown, m.Bounds));
        }
    }
}

// The result is one rectangle, which matters in the three-monitor case. The strip has 235 x 8
// pixels on the left monitor and 395 x 21 on the right. A rectangle around both would also cover x
// 1685 to 1920 below y = 1080, on the third monitor, so the left part is given up.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipToMonitors,
    testing::Values(ClipCase{"InsideItsMonitor", {kLeft}, {100, 100, 500, 400}, {85, 85, 515, 103}, {85, 85, 515, 103}},
                    ClipCase{"OffTheTopOfTheScreen", {kLeft}, {100, 0, 500, 400}, {85, -15, 515, 3}, {85, 0, 515, 3}},
                    ClipCase{"AllOffTheScreen", {kLeft}, {-50, -40, 10, 20}, {-52, -42, 12, -40}, {}},
                    ClipCase{"SnappedFrameSpillsNotOntoTheNextMonitor",
                             {kLeft, kRight},
                             {960, 0, 1920, 1040},
                             {945, 1037, 1935, 1055},
                             {945, 1037, 1920, 1055}},
                    // What is left lies under the window's own edge (the inner shift).
                    ClipCase{"RightStripOfASnappedFrame",
                             {kLeft, kRight},
                             {960, 0, 1920, 1040},
                             {1917, 3, 1935, 1037},
                             {1917, 3, 1920, 1037}},
                    ClipCase{"FrameAcrossBothKeepsTheWholeStrip",
                             {kLeft, kRight},
                             {1500, 100, 2100, 500},
                             {1485, 497, 2115, 515},
                             {1485, 497, 2115, 515}},
                    // The frame is on the two upper monitors, not on the one below the
                    // left: its bottom strip keeps to the right monitor's lower part.
                    ClipCase{"NotIntoTheCornerOfAThirdMonitor",
                             {kLeft, kRight, kBelowLeft},
                             {1700, 600, 2300, 1075},
                             {1685, 1072, 2315, 1093},
                             {1920, 1072, 2315, 1093}},
                    ClipCase{"FrameOnNoMonitor", {kLeft}, {4000, 100, 4400, 400}, {3985, 85, 4415, 103}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Rounded corners ---------------------------------------------------------------

// The silhouette's corners: top and bottom strips reach radius under the
// window, the sides are that much shorter at each end, and the strips meet
// without overlapping.
TEST(LayOutStrips, RoundedCornersLengthenTopAndBottomAndShortenTheSides) {
    // The window's frame moved in by 3 pixels on each side. With size 18 and radius 5, the top
    // strip runs from 103 - 18 = 85 down to 103 + 5 = 108, and the sides start at 108 and stop at
    // 397 - 5 = 392. The whole layout lies inside the monitor, so no clipping alters these
    // numbers.
    const Box g{103, 103, 497, 397};
    const auto strips = LayOutStrips(g, 18, 5, {100, 100, 500, 400}, std::vector<Monitor>{kLeft});
    EXPECT_EQ(strips[SlotOf(StripSide::Top)].Bounds, (Rect{85, 85, 515, 108}));
    EXPECT_EQ(strips[SlotOf(StripSide::Bottom)].Bounds, (Rect{85, 392, 515, 415}));
    EXPECT_EQ(strips[SlotOf(StripSide::Left)].Bounds, (Rect{85, 108, 103, 392}));
    EXPECT_EQ(strips[SlotOf(StripSide::Right)].Bounds, (Rect{497, 108, 515, 392}));
    for (const StripPlacement& p : strips) {
        EXPECT_EQ(p.Shape.Radius, 5);
        EXPECT_EQ(p.Shape.Width, p.Bounds.Width());
        EXPECT_EQ(p.Shape.Height, p.Bounds.Height());
    }
    // A corner is never rounder than half the window's shorter side.
    const auto small = LayOutStrips({0, 0, 6, 40}, 18, 8, {0, 0, 6, 40}, std::vector<Monitor>{kLeft});
    // The box is 6 wide, so the requested radius of 8 is cut to 6 / 2 = 3. With 8, the two corners
    // of one strip would run into each other.
    EXPECT_EQ(small[SlotOf(StripSide::Top)].Shape.Radius, 3);
}

}  // namespace
}  // namespace core
