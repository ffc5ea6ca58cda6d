// A shadow cast aside by an offset: what the strips show around the window
// is the ordinary shadow of the window moved by the offset, as the
// generators draw it, with the moved silhouette's inside at full strength
// where the window leaves it bare.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/shadow_bitmap.h"
#include "core/shadow_geometry.h"
#include "tests/core/case_name.h"

namespace core {
namespace {

constexpr std::uint32_t kColor = 0x80102030;
constexpr double kSigmoidR = 45.26;  // 1.1^40, the default steepness

// The pixels the strips put on screen, by position; a pixel that two strips
// both cover is a fault (their alphas would add up on screen).
struct Screen {
    std::map<std::pair<std::int64_t, std::int64_t>, std::uint32_t> pixels;
    int overlaps = 0;

    std::uint32_t At(std::int64_t x, std::int64_t y) const {
        const auto found = pixels.find({x, y});
        return found != pixels.end() ? found->second : 0;
    }
};

Screen Draw(const std::array<StripPlacement, kStripSides.size()>& placements, std::optional<ShadowMode> mode) {
    Screen screen;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const StripPlacement& p = placements[i];
        if (p.Bounds.Width() <= 0 || p.Bounds.Height() <= 0) {
            continue;
        }
        Bitmap image(static_cast<int>(p.Bounds.Width()), static_cast<int>(p.Bounds.Height()));
        GenerateStrip(image.View(), kStripSides[i], mode, kColor, kSigmoidR, p.Shape);
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const auto [at, fresh] =
                    screen.pixels.emplace(std::pair{p.Bounds.left + x, p.Bounds.top + y}, image.Pixel(x, y));
                screen.overlaps += fresh ? 0 : 1;
            }
        }
    }
    return screen;
}

bool Inside(const Box& b, std::int64_t x, std::int64_t y) {
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

struct CastCase {
    const char* name;
    friend void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }
    std::int32_t offset_x;  // at 96 DPI
    std::int32_t offset_y;
    std::uint32_t dpi;
    std::int32_t corner_radius;  // at 96 DPI
    ShadowMode mode;
    Rect frame = {200, 150, 330, 250};
};

class ShadowCast : public testing::TestWithParam<CastCase> {};

// The engine's arithmetic for a window at this DPI: size 18, inner shift 3.
struct Layout {
    Box g;
    std::int64_t depth;
    std::int64_t radius;
    std::int64_t dx;
    std::int64_t dy;
};

Layout LayoutOf(const CastCase& c) {
    Box g = ToBox(c.frame);
    const std::int64_t shift = ScaleForDpi(3, c.dpi);
    g.Inflate(-shift);
    const std::int64_t corner = ScaleForDpi(c.corner_radius, c.dpi);
    return {g, ScaleForDpi(18, c.dpi), corner > 0 ? std::max<std::int64_t>(corner - shift, 0) : 0,
            ScaleForDpi(c.offset_x, c.dpi), ScaleForDpi(c.offset_y, c.dpi)};
}

TEST_P(ShadowCast, ShowsTheMovedWindowsShadowWithItsInsideFilled) {
    const CastCase& c = GetParam();
    const Layout l = LayoutOf(c);
    const std::vector<Monitor> everywhere = {kEverywhereMonitor};
    const Screen cast = Draw(LayOutStrips(l.g, l.depth, l.radius, c.frame, everywhere, l.dx, l.dy), c.mode);
    // The prediction: the ordinary strips of the window moved by the offset.
    const Box moved{l.g.left + l.dx, l.g.top + l.dy, l.g.right + l.dx, l.g.bottom + l.dy};
    const Rect moved_frame = {
        c.frame.left + static_cast<std::int32_t>(l.dx), c.frame.top + static_cast<std::int32_t>(l.dy),
        c.frame.right + static_cast<std::int32_t>(l.dx), c.frame.bottom + static_cast<std::int32_t>(l.dy)};
    const Screen ordinary = Draw(LayOutStrips(moved, l.depth, l.radius, moved_frame, everywhere), c.mode);
    EXPECT_EQ(cast.overlaps, 0);
    const std::uint32_t full = PremultiplyColor(kColor);
    const Box frame = ToBox(c.frame);
    int wrong = 0;
    for (std::int64_t y = moved.top - l.depth - 2; y < moved.bottom + l.depth + 2; ++y) {
        for (std::int64_t x = moved.left - l.depth - 2; x < moved.right + l.depth + 2; ++x) {
            const std::uint32_t predicted = ordinary.At(x, y);
            // Under the window the silhouette stays as bare as it always was.
            const bool bare_inside = predicted == 0 && Inside(moved, x, y);
            const std::uint32_t expected = bare_inside && !Inside(frame, x, y) ? full : predicted;
            if (cast.At(x, y) != expected && ++wrong <= 5) {
                ADD_FAILURE() << "at (" << x << ", " << y << "): " << std::hex << cast.At(x, y) << " instead of "
                              << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // Nothing outside the moved shadow.
    for (const auto& [at, pixel] : cast.pixels) {
        if (pixel != 0) {
            EXPECT_TRUE(
                Inside({moved.left - l.depth, moved.top - l.depth, moved.right + l.depth, moved.bottom + l.depth},
                       at.first, at.second));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShadowCast,
    testing::Values(CastCase{"DownSquare", 0, 6, 96, 0, ShadowMode::Sigmoid},
                    CastCase{"DownRounded", 0, 6, 96, 8, ShadowMode::Sigmoid},
                    CastCase{"UpLeftRoundedAt150Percent", -5, -9, 144, 8, ShadowMode::Linear},
                    CastCase{"RightAt125PercentSolid", 7, 0, 120, 8, ShadowMode::Solid},
                    CastCase{"FarBeyondTheSize", 20, 20, 96, 8, ShadowMode::Sigmoid},
                    CastCase{"FarBeyondTheSizeAt200Percent", -20, 20, 192, 0, ShadowMode::Linear},
                    CastCase{"NarrowWindowFarAside", 20, -20, 96, 8, ShadowMode::Solid, {300, 300, 330, 320}}),
    CaseName{});

// The user's figure: with Y = 6 the bottom shadow reaches 12 pixels further
// from the window than the top one, and twice 9 at 150 % (6 scaled).
TEST(ShadowCast, DownwardOffsetDeepensTheBottomAndThinsTheTop) {
    for (const auto& [dpi, difference] : {std::pair{96u, 12}, std::pair{144u, 18}}) {
        SCOPED_TRACE(dpi);
        const CastCase c{"", 0, 6, dpi, 0, ShadowMode::Sigmoid};
        const Layout l = LayoutOf(c);
        const auto strips =
            LayOutStrips(l.g, l.depth, l.radius, c.frame, std::vector<Monitor>{kEverywhereMonitor}, l.dx, l.dy);
        const std::int64_t above = c.frame.top - strips[SlotOf(StripSide::Top)].Bounds.top;
        const std::int64_t below = strips[SlotOf(StripSide::Bottom)].Bounds.bottom - c.frame.bottom;
        EXPECT_EQ(below - above, difference);
        EXPECT_EQ(above + below, 2 * (l.depth - ScaleForDpi(3, dpi)));
    }
}

// Beyond the size the shadow on that side ends under the window.
TEST(ShadowCast, OffsetBeyondTheSizeEndsThatSideUnderTheWindow) {
    const CastCase c{"", 20, 20, 96, 0, ShadowMode::Sigmoid};
    const Layout l = LayoutOf(c);
    const auto strips =
        LayOutStrips(l.g, l.depth, l.radius, c.frame, std::vector<Monitor>{kEverywhereMonitor}, l.dx, l.dy);
    EXPECT_GT(strips[SlotOf(StripSide::Top)].Bounds.top, c.frame.top);
    EXPECT_GT(strips[SlotOf(StripSide::Left)].Bounds.left, c.frame.left);
    EXPECT_EQ(strips[SlotOf(StripSide::Bottom)].Bounds.bottom, c.frame.bottom - 3 + 20 + 18);
    EXPECT_EQ(strips[SlotOf(StripSide::Right)].Bounds.right, c.frame.right - 3 + 20 + 18);
}

// Monitors cut a cast shadow as any other: what is left of each strip shows
// the same pixels as before the cut, and nothing lands on another monitor.
TEST(ShadowCast, MonitorCutsKeepThePixelsThatRemain) {
    const CastCase c{"", 9, 12, 96, 8, ShadowMode::Sigmoid, {1800, 900, 1910, 1070}};
    const Layout l = LayoutOf(c);
    const Rect screen = {0, 0, 1920, 1080};
    const Screen whole = Draw(
        LayOutStrips(l.g, l.depth, l.radius, c.frame, std::vector<Monitor>{kEverywhereMonitor}, l.dx, l.dy), c.mode);
    const Screen cut = Draw(
        LayOutStrips(l.g, l.depth, l.radius, c.frame, std::vector<Monitor>{{screen, screen, 96}}, l.dx, l.dy), c.mode);
    int shown_beyond = 0;
    int kept = 0;
    for (const auto& [at, pixel] : whole.pixels) {
        const bool on_screen = Inside(ToBox(screen), at.first, at.second);
        if (on_screen) {
            EXPECT_EQ(cut.At(at.first, at.second), pixel);
            kept += pixel != 0 ? 1 : 0;
        }
    }
    for (const auto& [at, pixel] : cut.pixels) {
        shown_beyond += Inside(ToBox(screen), at.first, at.second) ? 0 : 1;
    }
    EXPECT_EQ(shown_beyond, 0);
    EXPECT_GT(kept, 0);
}

// No offset, no change: the strips are today's to the last field.
TEST(ShadowCast, NoOffsetLaysOutTheOrdinaryStrips) {
    const Box g{203, 153, 327, 247};
    const std::vector<Monitor> monitors = {kEverywhereMonitor};
    const auto plain = LayOutStrips(g, 18, 5, {200, 150, 330, 250}, monitors);
    const auto zero = LayOutStrips(g, 18, 5, {200, 150, 330, 250}, monitors, 0, 0);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].Bounds, zero[i].Bounds);
        EXPECT_EQ(plain[i].Shape, zero[i].Shape);
        EXPECT_FALSE(zero[i].Shape.Cast);
    }
}

}  // namespace
}  // namespace core
