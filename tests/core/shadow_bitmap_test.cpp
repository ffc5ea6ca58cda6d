/*
 * Checks the shadow strip generators pixel by pixel. Tests draw into a bitmap or a guarded memory
 * block prefilled with a marker value, then compare the result with literal images, with another
 * way of drawing the same strip, or with a slow reference formula. Except in solid mode, opacity
 * is zero at a strip's outer edge and grows towards the window; at the ends of top and bottom
 * strips it follows the distance from the window's corner. GenerateStrip picks the generator by
 * side and mode, and the later tests also give it shapes for rounded corners and for strips cut
 * down to a part.
 */
#include "core/shadow_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core {
namespace {

// Sigmoid setting 40, the default steepness.
const double kR40 = std::pow(1.1, 40);
const double kInf = std::numeric_limits<double>::infinity();
// Unlike infinity, this compares false with everything, so a range test such as r <= 0 alone does
// not catch it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// No strip produces this (blue above alpha), so it shows pixels left alone.
constexpr std::uint32_t kGuard = 0xDEADBEEF;

std::uint32_t AlphaOf(std::uint32_t pixel) {
    return pixel >> 24;
}

// Eight digits and the terminating zero fill the buffer exactly. The fixed width keeps the columns
// of HexRows aligned.
std::string Hex(std::uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// Rows as "00000000 0D000000 ...", so a failure shows the image.
std::vector<std::string> HexRows(const Bitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (std::uint32_t pixel : bitmap.Row(y)) {
            if (!row.empty()) {
                row += ' ';
            }
            row += Hex(pixel);
        }
        rows.push_back(row);
    }
    return rows;
}

// Uses the format of HexRows, single spaces and none at the end, so that its result can be
// compared with a row directly. A count of 0 gives an empty string.
std::string Repeat(const std::string& pixel, int n) {
    std::string row;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            row += ' ';
        }
        row += pixel;
    }
    return row;
}

// Draws into a bitmap that starts out full of kGuard, so a pixel the
// generator forgot shows up.
template <class Draw>
Bitmap Drawn(int width, int height, Draw draw) {
    Bitmap bitmap(width, height, kGuard);
    // The view points into the bitmap's own pixels, so what is drawn through it is in the bitmap
    // that is returned.
    draw(bitmap.View());
    return bitmap;
}

// The mode stays optional down to GenerateStrip so that a setting without a mode can be tested
// too. No StripShape is passed, so the bitmap counts as a whole strip with square corners.
Bitmap Strip(StripSide kind, std::optional<ShadowMode> mode, int width, int height, std::uint32_t color, double r) {
    return Drawn(width, height, [&](PixelView v) { GenerateStrip(v, kind, mode, color, r); });
}

// A view of width x height pixels inside a larger block: `gap` spare pixels
// after every row and guard pixels before and after the block, all of them
// kGuard, top-down or bottom-up in memory.
class GuardedBuffer {
public:
    // fMemory is sized from fStride, so fStride has to stay declared before it: members are
    // initialised in declaration order. A 4 x 3 view without a gap needs 2 * 64 + 4 * 3 = 140
    // pixels.
    GuardedBuffer(int width, int height, int gap, bool bottom_up)
        : fWidth(width),
          fHeight(height),
          fStride(width + gap),
          fBottomUp(bottom_up),
          fMemory(2 * kPad + static_cast<std::size_t>(fStride) * height, kGuard) {}

    // The view points into fMemory and is valid only while this buffer lives. Top-down, row 0
    // starts at the block's lowest address; bottom-up, row 0 is the last row in memory.
    PixelView View() {
        std::uint32_t* block = fMemory.data() + kPad;
        if (!fBottomUp) {
            return PixelView(block, fWidth, fHeight, fStride);
        }
        // PixelView::BottomUp is given no stride, so it fits only rows that lie next to each
        // other; rows with a gap need the explicit negative stride below.
        if (fStride == fWidth) {
            return PixelView::BottomUp(block, fWidth, fHeight);
        }
        // For 3 rows with a stride of 7, row 0 starts at offset 14 and the stride of -7 leads to
        // offsets 7 and 0. The cast to ptrdiff_t comes before the multiplication, so the offset is
        // not computed in int.
        return PixelView(block + static_cast<std::ptrdiff_t>(fHeight - 1) * fStride, fWidth,
                         fHeight, -fStride);
    }

    // Copies through Row(y), which undoes the memory order and drops the gaps: images from
    // different layouts can then be compared row by row.
    Bitmap Image() {
        Bitmap image(fWidth, fHeight);
        const PixelView from = View();
        const PixelView to = image.View();
        for (int y = 0; y < fHeight; ++y) {
            std::copy_n(from.Row(y), fWidth, to.Row(y));
        }
        return image;
    }

    // Every pixel outside the view still holds kGuard.
    bool GuardsIntact() const {
        for (std::size_t i = 0; i < fMemory.size(); ++i) {
            // The test against kPad comes first because i - kPad is unsigned and would wrap for
            // the pixels ahead of the block. The remainder gives the column in memory: with width
            // 9 and gap 3, columns 9 to 11 of each row have to be untouched. The same rule serves
            // both directions, since the gap follows each row in memory either way.
            const bool inside = i >= kPad &&
                                i - kPad < static_cast<std::size_t>(fStride) * fHeight &&
                                static_cast<int>((i - kPad) % fStride) < fWidth;
            if (!inside && fMemory[i] != kGuard) {
                return false;
            }
        }
        return true;
    }

    // The pixel at memory offset i of the block (row-major, lowest address first).
    std::uint32_t InMemory(std::size_t i) const { return fMemory[kPad + i]; }

private:
    // Writes that miss the block by up to 64 pixels on either side still land in fMemory, where
    // GuardsIntact finds them.
    static constexpr std::size_t kPad = 64;
    int fWidth;
    int fHeight;
    int fStride;
    bool fBottomUp;
    std::vector<std::uint32_t> fMemory;
};

// --- PremultiplyColor -------------------------------------------------------

struct PremultiplyCase {
    const char* name;
    // Keeps the parameter readable in failure messages. The same name also forms the test's name
    // through the last argument of the instantiation, so it must be unique within its table and
    // hold only letters, digits and underscores.
    friend void PrintTo(const PremultiplyCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t color;
    std::uint32_t pixel;
};

class Premultiply : public testing::TestWithParam<PremultiplyCase> {};

TEST_P(Premultiply, ScalesChannelsByAlpha) {
    // Compared as hex text, so a failure shows the channels and not one decimal number.
    EXPECT_EQ(Hex(PremultiplyColor(GetParam().color)), Hex(GetParam().pixel));
}

// HalfOrange has alpha 0x80 = 128: 255 * 128 / 255 = 128 (0x80), 128 * 128 / 255 = 64.25 (0x40)
// and 64 * 128 / 255 = 32.1 (0x20). The alpha byte itself is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, Premultiply,
    testing::Values(PremultiplyCase{"HalfOrange", 0x80FF8040, 0x80804020},
                    PremultiplyCase{"DefaultInactiveBlack", 0x4B000000, 0x4B000000},
                    PremultiplyCase{"OpaqueUnchanged", 0xFF204080, 0xFF204080},
                    PremultiplyCase{"TransparentIsZero", 0x00FFFFFF, 0x00000000},
                    // 255 * 3 / 255 = 3, 1 * 3 / 255 = 0.0118 -> 0
                    PremultiplyCase{"FaintWhite", 0x03FF0001, 0x03030000}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Whole images -----------------------------------------------------------

struct ImageCase {
    const char* name;
    friend void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }
    // A plain function pointer, so the lambdas in the table cannot capture anything; colour and
    // steepness are written inside each of them.
    void (*draw)(PixelView);
    int width;
    int height;
    // Top row first, in the format of HexRows.
    std::vector<std::string> rows;
};

class StripImage : public testing::TestWithParam<ImageCase> {};

TEST_P(StripImage, MatchesPixelForPixel) {
    const auto& c = GetParam();
    EXPECT_EQ(HexRows(Drawn(c.width, c.height, c.draw)), c.rows);
}

// Depth 4 and alpha 128. In the straight columns 4 and 5 the alpha is 128 / 4 * y: 0, 32, 64, 96,
// or 00, 20, 40, 60 in hex. Pixel (3, 3) is sqrt(2) from the window's corner, so it gets 128 * (1
// - 1.414 / 4) = 82.7, rounded to 83 (0x53). Column 0 is a whole depth away from the corner and
// stays empty.
const std::vector<std::string> kTopLinear10x4 = {
    "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000",
    "00000000 00000000 0D000000 1B000000 20000000 20000000 1B000000 0D000000 00000000 00000000",
    "00000000 0D000000 25000000 38000000 40000000 40000000 38000000 25000000 0D000000 00000000",
    "00000000 1B000000 38000000 53000000 60000000 60000000 53000000 38000000 1B000000 00000000",
};

// Takes its argument by value, so the shared table is not turned over for the other case that uses
// it.
std::vector<std::string> Reversed(std::vector<std::string> rows) {
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// In the two step cases the depth is 18 and its middle is column 9. There the exponent is 0, and r
// to the power 0 is 1 even for infinity, so the pixel gets exactly half of 128, 0x40. Columns 0 to
// 8 have a positive exponent and drop to 0; columns 10 to 17 have a negative one and reach the
// full 0x80.
INSTANTIATE_TEST_SUITE_P(
    Table, StripImage,
    testing::Values(
        ImageCase{"TopLinear", [](PixelView v) { DrawTopLinear(v, 0x80000000); }, 10, 4,
                  kTopLinear10x4},
        ImageCase{"BottomLinearIsTopUpsideDown",
                  [](PixelView v) { DrawBottomLinear(v, 0x80000000); }, 10, 4,
                  Reversed(kTopLinear10x4)},
        // 127.5 gives alpha 128; the channels use the fractions 0.25, 0.5, 0.75.
        ImageCase{"LeftLinear",
                  [](PixelView v) { DrawLeftLinear(v, 0xFF204080); },
                  4,
                  3,
                  {"00000000 40081020 80102040 BF183060", "00000000 40081020 80102040 BF183060",
                   "00000000 40081020 80102040 BF183060"}},
        ImageCase{"RightLinear",
                  [](PixelView v) { DrawRightLinear(v, 0xFF204080); },
                  4,
                  2,
                  {"BF183060 80102040 40081020 00000000", "BF183060 80102040 40081020 00000000"}},
        ImageCase{"RampLinearKeepsColourStraight",
                  [](PixelView v) { DrawRampLinear(v, 0xFF204080); },
                  4,
                  2,
                  {"BF204080 80204080 40204080 00204080", "BF204080 80204080 40204080 00204080"}},
        // Next to the window alpha is 5/2 = 2.5, which rounds to 2; the corner
        // pixel next to the window has v = 1 - sqrt(2)/2, alpha 1.46.
        ImageCase{"HalfAlphaRoundsToEven",
                  [](PixelView v) { DrawTopLinear(v, 0x05000000); },
                  6,
                  2,
                  {Repeat("00000000", 6), "00000000 01000000 02000000 02000000 01000000 00000000"}},
        // Alpha 63.75, 127.5, 191.25: scaled by the unrounded alpha, red 2
        // gives 0.5, 1, 1.5 (0, 1, 2); scaled by the alpha byte it would give
        // 0.502, 1.004, 1.498 (1, 1, 1).
        ImageCase{"ChannelsUseUnroundedAlpha",
                  [](PixelView v) { DrawLeftLinear(v, 0xFF02060A); },
                  4,
                  1,
                  {"00000000 40000202 80010305 BF020408"}},
        // With r = infinity the S is a step at the middle of the depth.
        ImageCase{"LeftSigmoidInfiniteSteepnessIsStep",
                  [](PixelView v) { DrawLeftSigmoid(v, 0x80000000, kInf); },
                  18,
                  1,
                  {Repeat("00000000", 9) + " 40000000 " + Repeat("80000000", 8)}},
        ImageCase{"LeftSigmoidHugeSteepnessIsStep",
                  [](PixelView v) { DrawLeftSigmoid(v, 0x80000000, 1e300); },
                  18,
                  1,
                  {Repeat("00000000", 9) + " 40000000 " + Repeat("80000000", 8)}},
        ImageCase{"SolidTopFillsCorners",
                  [](PixelView v) { GenerateStrip(v, StripSide::Top, ShadowMode::Solid, 0x80FF8040, kR40); },
                  5,
                  2,
                  {Repeat("80804020", 5), Repeat("80804020", 5)}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Sigmoid fall-off along the straight part --------------------------------

struct StraightCase {
    const char* name;
    friend void PrintTo(const StraightCase& c, std::ostream* os) { *os << c.name; }
    void (*draw)(PixelView);
    int width;
    int height;
    // The pixel at distance d (1 = next to the window) from the target window.
    std::uint32_t (*at)(const Bitmap&, int d);
};

class SigmoidStraight : public testing::TestWithParam<StraightCase> {};

TEST_P(SigmoidStraight, FallsOffAlongTheDepth) {
    const auto& c = GetParam();
    const Bitmap bitmap = Drawn(c.width, c.height, c.draw);
    // Depth 18 and alpha 128, from the window outwards. The curve is symmetric about distance 9:
    // values equally far from it add up to 128, such as 78 + 50 and 127 + 1. The first value is
    // 127 because full opacity would be reached only at distance 0, under the window.
    const std::vector<std::uint32_t> expected = {127, 124, 121, 117, 110, 102, 91, 78, 64,
                                                 50,  37,  26,  18,  11,  7,   4,  1,  0};
    std::vector<std::uint32_t> alphas;
    for (int d = 1; d <= 18; ++d) {
        alphas.push_back(AlphaOf(c.at(bitmap, d)));
    }
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(AlphaOf(c.at(bitmap, 9)), 64u) << "t = 0 is half of 128";
}

// Colours differ between the cases but alpha is 0x80 in all of them, so they share one list. The
// top and bottom cases have to read a straight column: at width 37 and depth 18 the end squares
// leave just column 18 between them.
INSTANTIATE_TEST_SUITE_P(
    Table, SigmoidStraight,
    testing::Values(
        StraightCase{"Left", [](PixelView v) { DrawLeftSigmoid(v, 0x80000000, kR40); }, 18, 3,
                     [](const Bitmap& b, int d) { return b.Pixel(18 - d, 2); }},
        StraightCase{"Right", [](PixelView v) { DrawRightSigmoid(v, 0x80FF8040, kR40); }, 18, 3,
                     [](const Bitmap& b, int d) { return b.Pixel(d - 1, 1); }},
        StraightCase{"TopMiddle", [](PixelView v) { DrawTopSigmoid(v, 0x80FFFFFF, kR40); }, 40, 18,
                     [](const Bitmap& b, int d) { return b.Pixel(19, 18 - d); }},
        StraightCase{"BottomMiddle", [](PixelView v) { DrawBottomSigmoid(v, 0x80000000, kR40); },
                     37, 18, [](const Bitmap& b, int d) { return b.Pixel(18, d - 1); }},
        StraightCase{"Ramp", [](PixelView v) { DrawRampSigmoid(v, 0x80204080, kR40); }, 18, 2,
                     [](const Bitmap& b, int d) { return b.Pixel(d - 1, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A ramp is not premultiplied: the colour bytes stay the same in each pixel, even where alpha is
// 0.
TEST(SigmoidStraight, RampKeepsColourStraight) {
    const Bitmap ramp = Drawn(18, 1, [](PixelView v) { DrawRampSigmoid(v, 0x80204080, kR40); });
    for (std::uint32_t pixel : ramp.Row(0)) {
        EXPECT_EQ(Hex(pixel & 0x00FFFFFF), Hex(0x00204080));
    }
}

// --- Strips one pixel deep ---------------------------------------------------

struct ShallowCase {
    const char* name;
    friend void PrintTo(const ShallowCase& c, std::ostream* os) { *os << c.name; }
    StripSide kind;
    int width;
    int height;
};

class OnePixelDeep : public testing::TestWithParam<ShallowCase> {};

// The single row or column is the outer edge itself, where both fall-offs are zero: the linear one
// gives alpha * 0, and the sigmoid starts at t = 1, its normalised zero. Solid mode has no
// fall-off and fills the strip all the same.
TEST_P(OnePixelDeep, TransparentUnlessSolid) {
    const auto& c = GetParam();
    const std::uint32_t color = 0xC0FF8040;
    for (ShadowMode mode : {ShadowMode::Linear, ShadowMode::Sigmoid}) {
        SCOPED_TRACE(SettingOf(mode));
        const Bitmap bitmap = Strip(c.kind, mode, c.width, c.height, color, kR40);
        // The whole pixel has to be 0, not just its alpha: a colour left behind in a transparent
        // pixel would not be premultiplied.
        EXPECT_TRUE(std::all_of(bitmap.Pixels().begin(), bitmap.Pixels().end(),
                                [](std::uint32_t p) { return p == 0; }))
            << testing::PrintToString(HexRows(bitmap));
    }
    const Bitmap solid = Strip(c.kind, ShadowMode::Solid, c.width, c.height, color, kR40);
    for (std::uint32_t pixel : solid.Pixels()) {
        EXPECT_EQ(Hex(pixel), Hex(PremultiplyColor(color)));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OnePixelDeep,
                         testing::Values(ShallowCase{"Top", StripSide::Top, 7, 1},
                                         ShallowCase{"Bottom", StripSide::Bottom, 7, 1},
                                         ShallowCase{"Left", StripSide::Left, 1, 5},
                                         ShallowCase{"Right", StripSide::Right, 1, 5},
                                         ShallowCase{"TopOnePixel", StripSide::Top, 1, 1},
                                         ShallowCase{"BottomOnePixel", StripSide::Bottom, 1, 1},
                                         ShallowCase{"TopTwoWide", StripSide::Top, 2, 1},
                                         ShallowCase{"LeftOnePixel", StripSide::Left, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Top and bottom strips of any width --------------------------------------

struct EndSquareCase {
    const char* name;
    friend void PrintTo(const EndSquareCase& c, std::ostream* os) { *os << c.name; }
    StripSide kind;
    ShadowMode mode;
    double r;
};

class EndSquares : public testing::TestWithParam<EndSquareCase> {};

// At W = 2H the squares meet with no straight part between them; narrower
// strips show in each column the nearer square. Either way column x holds the
// left square's column min(x, W - 1 - x) of a long strip, and nothing outside
// the bitmap is touched.
TEST_P(EndSquares, NarrowStripsShowTheNearerSquare) {
    const auto& c = GetParam();
    const std::uint32_t color = 0xB0FF8040;
    for (int h : {1, 2, 3, 4, 7, 18}) {
        // The three extra columns keep the end squares apart, so columns 0 to h - 1 hold the left
        // square undisturbed.
        const Bitmap wide = Strip(c.kind, c.mode, 2 * h + 3, h, color, c.r);
        for (int w = 1; w <= 2 * h; ++w) {
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            for (bool bottom_up : {false, true}) {
                // The gap of 2 matters for narrow strips: without it, a square drawn past the
                // right end of a row would land in a neighbouring row instead of on guard pixels.
                GuardedBuffer buffer(w, h, 2, bottom_up);
                GenerateStrip(buffer.View(), c.kind, c.mode, color, c.r);
                EXPECT_TRUE(buffer.GuardsIntact());
                const Bitmap narrow = buffer.Image();
                Bitmap expected(w, h);
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        // For w = 5 and h = 4 this reads the columns 0, 1, 2, 1, 0. Because w is
                        // at most 2h, the index stays below h and never reaches the straight part.
                        expected.View().Pixel(x, y) = wide.Pixel(std::min(x, w - 1 - x), y);
                    }
                }
                EXPECT_EQ(HexRows(narrow), HexRows(expected));
            }
        }
    }
}

// The right end square is the left one mirrored, whatever lies between them.
TEST_P(EndSquares, RightSquareMirrorsLeft) {
    const auto& c = GetParam();
    for (int h : {1, 2, 5, 18, 50}) {
        const int w = 2 * h + 11;
        const Bitmap bitmap = Strip(c.kind, c.mode, w, h, 0xFF204080, c.r);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < h; ++x) {
                // ASSERT stops at the first difference; with h = 50, a wrong square could
                // otherwise report 2500 pixels.
                ASSERT_EQ(bitmap.Pixel(x, y), bitmap.Pixel(w - 1 - x, y))
                    << "h " << h << " x " << x << " y " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EndSquares,
    testing::Values(EndSquareCase{"TopLinear", StripSide::Top, ShadowMode::Linear, kR40},
                    EndSquareCase{"BottomLinear", StripSide::Bottom, ShadowMode::Linear, kR40},
                    EndSquareCase{"TopSigmoid", StripSide::Top, ShadowMode::Sigmoid, kR40},
                    EndSquareCase{"BottomSigmoid", StripSide::Bottom, ShadowMode::Sigmoid, kR40},
                    EndSquareCase{"TopSigmoidSteep", StripSide::Top, ShadowMode::Sigmoid, 13781.0},
                    EndSquareCase{"TopSolid", StripSide::Top, ShadowMode::Solid, kR40}),
    [](const auto& info) { return std::string(info.param.name); });

// A quarter circle: inside an end square the opacity depends only on the
// distance from the window's corner and falls with it, down to nothing from
// one strip depth on.
TEST(EndSquares, FallOffWithDistanceFromCorner) {
    for (ShadowMode mode : {ShadowMode::Linear, ShadowMode::Sigmoid}) {
        SCOPED_TRACE(SettingOf(mode));
        const int h = 30;
        const Bitmap bitmap = Strip(StripSide::Top, mode, 2 * h + 4, h, 0xFFFFFFFF, kR40);
        std::vector<std::pair<int, std::uint32_t>> by_distance;  // squared distance, pixel
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < h; ++x) {
                // The squared distance from the window's corner at (h, h) stays an integer, so
                // equal distances compare exactly: 1 * 1 + 7 * 7 and 5 * 5 + 5 * 5 are both 50.
                const int d2 = (h - x) * (h - x) + (h - y) * (h - y);
                if (d2 >= h * h) {
                    ASSERT_EQ(bitmap.Pixel(x, y), 0u) << x << "," << y;
                }
                by_distance.emplace_back(d2, bitmap.Pixel(x, y));
            }
        }
        // Sorting by distance puts pixels of one circle side by side. Comparing each pixel with
        // the one before it is then enough to cover the whole square.
        std::sort(by_distance.begin(), by_distance.end());
        // The nearest pixel lies sqrt(2) from the corner. In linear mode it has 255 * (1 - 1.414 /
        // 30), about 243; the sigmoid is flatter near the window and gives more.
        EXPECT_GT(AlphaOf(by_distance.front().second), 200u);
        for (std::size_t i = 1; i < by_distance.size(); ++i) {
            const auto& [near_d2, near_pixel] = by_distance[i - 1];
            const auto& [far_d2, far_pixel] = by_distance[i];
            if (near_d2 == far_d2) {
                ASSERT_EQ(near_pixel, far_pixel) << "squared distance " << far_d2;
            } else {
                ASSERT_GE(AlphaOf(near_pixel), AlphaOf(far_pixel)) << "squared distance " << far_d2;
            }
        }
    }
}

// --- Memory layout -------------------------------------------------------------

struct LayoutCase {
    const char* name;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
    StripSide kind;
    int width;
    int height;
};

class MemoryLayout : public testing::TestWithParam<LayoutCase> {};

// A bottom-up DIB, or rows with spare pixels between them, hold the same image
// as a plain top-down buffer, and nothing outside the rows is written.
TEST_P(MemoryLayout, SameImageInEveryLayout) {
    const auto& c = GetParam();
    const std::uint32_t color = 0x80FF8040;
    for (ShadowMode mode : {ShadowMode::Solid, ShadowMode::Linear, ShadowMode::Sigmoid}) {
        SCOPED_TRACE(SettingOf(mode));
        // The reference is drawn in a plain bitmap, so a difference below can come only from the
        // stride or the direction of the rows.
        const Bitmap reference = Strip(c.kind, mode, c.width, c.height, color, kR40);
        // Gap 0 with bottom-up rows goes through PixelView::BottomUp; gap 3 goes through a view
        // with an explicit stride.
        for (int gap : {0, 3}) {
            for (bool bottom_up : {false, true}) {
                SCOPED_TRACE(testing::Message() << "gap " << gap << " bottom-up " << bottom_up);
                GuardedBuffer buffer(c.width, c.height, gap, bottom_up);
                GenerateStrip(buffer.View(), c.kind, mode, color, kR40);
                EXPECT_TRUE(buffer.GuardsIntact());
                EXPECT_EQ(HexRows(buffer.Image()), HexRows(reference));
            }
        }
    }
}

// NarrowTop is less than twice as wide as it is deep, so its end squares overlap. The side strips
// of one and two rows cover heights that leave little or nothing to repeat.
INSTANTIATE_TEST_SUITE_P(Table, MemoryLayout,
                         testing::Values(LayoutCase{"Top", StripSide::Top, 40, 9},
                                         LayoutCase{"Bottom", StripSide::Bottom, 40, 9},
                                         LayoutCase{"Left", StripSide::Left, 9, 37},
                                         LayoutCase{"Right", StripSide::Right, 9, 37},
                                         LayoutCase{"LeftOneRow", StripSide::Left, 9, 1},
                                         LayoutCase{"RightTwoRows", StripSide::Right, 5, 2},
                                         LayoutCase{"NarrowTop", StripSide::Top, 5, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryLayout, BottomUpStoresTheBottomRowFirst) {
    GuardedBuffer buffer(4, 3, 0, true);
    DrawBottomLinear(buffer.View(), 0xFF204080);
    // The bottom strip's top row touches the window and is the darkest; in a
    // bottom-up buffer that row comes last in memory.
    EXPECT_EQ(buffer.InMemory(0), 0u);
    // Memory row 2, column 1, which is image row 0. Column 0 would not do: it is a full depth of 3
    // from the window's corner and transparent, while column 1 is sqrt(5) away and gets an alpha
    // of about 65.
    EXPECT_GT(AlphaOf(buffer.InMemory(2 * 4 + 1)), 0u);
    const Bitmap image = buffer.Image();
    EXPECT_EQ(buffer.InMemory(2 * 4 + 1), image.Pixel(1, 0));
}

// --- The kind x mode table ---------------------------------------------------

const std::uint32_t kDispatchColor = 0x9A3C78F0;

struct DispatchCase {
    const char* name;
    friend void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }
    StripSide kind;
    ShadowMode mode;
    // Calls the expected generator without GenerateStrip, which gives the test an image that does
    // not depend on the choice being tested.
    void (*direct)(PixelView);
};

class Dispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, RunsTheGeneratorOfTheTable) {
    const auto& c = GetParam();
    // The depth is 11 for each kind; it lies along the width for side strips and along the height
    // for the others.
    const bool side = c.kind == StripSide::Left || c.kind == StripSide::Right;
    const int w = side ? 11 : 40;
    const int h = side ? 23 : 11;
    const Bitmap expected = Drawn(w, h, c.direct);
    // Both images start full of guard pixels, so a generator that leaves something undrawn is
    // compared on equal terms.
    const Bitmap actual = Strip(c.kind, c.mode, w, h, kDispatchColor, kR40);
    EXPECT_EQ(HexRows(actual), HexRows(expected));
    // A wrong generator would fit only by chance: the kinds differ from each other.
    EXPECT_NE(HexRows(Strip(kStripSides[(SlotOf(c.kind) + 1) % kStripSides.size()], c.mode, w, h, kDispatchColor, kR40)),
              HexRows(expected))
        << "neighbouring kinds must differ for this check to mean anything";
}

// Plays the part of the direct generator for solid mode: the fill takes a finished pixel, so the
// colour is premultiplied first.
void Solid(PixelView v) {
    FillBitmap(v, PremultiplyColor(kDispatchColor));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    testing::Values(DispatchCase{"TopLinear", StripSide::Top, ShadowMode::Linear,
                                 [](PixelView v) { DrawTopLinear(v, kDispatchColor); }},
                    DispatchCase{"BottomLinear", StripSide::Bottom, ShadowMode::Linear,
                                 [](PixelView v) { DrawBottomLinear(v, kDispatchColor); }},
                    DispatchCase{"LeftLinear", StripSide::Left, ShadowMode::Linear,
                                 [](PixelView v) { DrawLeftLinear(v, kDispatchColor); }},
                    DispatchCase{"RightLinear", StripSide::Right, ShadowMode::Linear,
                                 [](PixelView v) { DrawRightLinear(v, kDispatchColor); }},
                    DispatchCase{"TopSigmoid", StripSide::Top, ShadowMode::Sigmoid,
                                 [](PixelView v) { DrawTopSigmoid(v, kDispatchColor, kR40); }},
                    DispatchCase{"BottomSigmoid", StripSide::Bottom, ShadowMode::Sigmoid,
                                 [](PixelView v) { DrawBottomSigmoid(v, kDispatchColor, kR40); }},
                    DispatchCase{"LeftSigmoid", StripSide::Left, ShadowMode::Sigmoid,
                                 [](PixelView v) { DrawLeftSigmoid(v, kDispatchColor, kR40); }},
                    DispatchCase{"RightSigmoid", StripSide::Right, ShadowMode::Sigmoid,
                                 [](PixelView v) { DrawRightSigmoid(v, kDispatchColor, kR40); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Solid mode is kept out of the table above because that test wants neighbouring kinds to differ,
// and solid strips of one size look the same for all four sides.
TEST(Dispatch, SolidFillsEveryKindWithThePremultipliedColour) {
    for (StripSide kind : {StripSide::Top, StripSide::Bottom, StripSide::Left, StripSide::Right}) {
        SCOPED_TRACE(SlotOf(kind));
        EXPECT_EQ(HexRows(Strip(kind, ShadowMode::Solid, 13, 6, kDispatchColor, kR40)),
                  HexRows(Drawn(13, 6, Solid)));
    }
}

// Holds the mode as a raw number, since a value outside the enumeration is the point of some
// cases; ShadowModeFromSetting turns it into what Strip takes.
struct OutOfTableCase {
    const char* name;
    friend void PrintTo(const OutOfTableCase& c, std::ostream* os) { *os << c.name; }
    StripSide kind;
    std::int32_t mode;  // as a settings file holds it
};

class OutOfTable : public testing::TestWithParam<OutOfTableCase> {};

TEST_P(OutOfTable, LeavesTheBitmapTransparent) {
    const auto& c = GetParam();
    // The bitmap starts full of guard pixels, so zeros in the result mean that GenerateStrip wrote
    // them: a side or mode it does not know clears the view and does not leave it as it was.
    // Opaque white would make any drawn pixel visible.
    const Bitmap bitmap = Strip(c.kind, ShadowModeFromSetting(c.mode), 9, 4, 0xFFFFFFFF, kR40);
    EXPECT_EQ(HexRows(bitmap), std::vector<std::string>(4, Repeat("00000000", 9)));
}

// Each case has one bad value only, either the side or the mode, so a check of the other one
// cannot hide a missing check.
INSTANTIATE_TEST_SUITE_P(
    Table, OutOfTable,
    testing::Values(OutOfTableCase{"KindMinusOne", static_cast<StripSide>(-1), SettingOf(ShadowMode::Linear)},
                    OutOfTableCase{"KindFour", static_cast<StripSide>(4), SettingOf(ShadowMode::Solid)},
                    OutOfTableCase{"KindMin", static_cast<StripSide>(std::numeric_limits<std::int8_t>::min()),
                                   SettingOf(ShadowMode::Sigmoid)},
                    OutOfTableCase{"ModeMinusOne", StripSide::Top, -1},
                    OutOfTableCase{"ModeThree", StripSide::Left, 3},
                    OutOfTableCase{"ModeMax", StripSide::Right, std::numeric_limits<int>::max()}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Steepness values the settings page never produces -------------------------

struct SteepnessCase {
    const char* name;
    friend void PrintTo(const SteepnessCase& c, std::ostream* os) { *os << c.name; }
    double r;
};

class FallsBackToLinear : public testing::TestWithParam<SteepnessCase> {};

// r = 1 divides by zero and r near 1 cannot be normalised; the linear fall-off
// is the sigmoid's limit there, and also what a meaningless r draws.
TEST_P(FallsBackToLinear, DrawsTheLinearImage) {
    const double r = GetParam().r;
    for (StripSide kind : {StripSide::Top, StripSide::Bottom, StripSide::Left, StripSide::Right}) {
        SCOPED_TRACE(SlotOf(kind));
        const bool side = kind == StripSide::Left || kind == StripSide::Right;
        const int w = side ? 18 : 50;
        const int h = side ? 3 : 18;
        EXPECT_EQ(HexRows(Strip(kind, ShadowMode::Sigmoid, w, h, 0xC0FF8040, r)),
                  HexRows(Strip(kind, ShadowMode::Linear, w, h, 0xC0FF8040, r)));
    }
    // The ramp is not one of the strip sides, so GenerateStrip does not reach it and its fallback
    // has to be checked by direct calls.
    const auto ramp = [r](PixelView v) { DrawRampSigmoid(v, 0xC0FF8040, r); };
    const auto linear = [](PixelView v) { DrawRampLinear(v, 0xC0FF8040); };
    EXPECT_EQ(HexRows(Drawn(18, 1, ramp)), HexRows(Drawn(18, 1, linear)));
}

INSTANTIATE_TEST_SUITE_P(Table, FallsBackToLinear,
                         testing::Values(SteepnessCase{"One", 1.0},
                                         SteepnessCase{"AlmostOne", 1.0 + 1e-12},
                                         SteepnessCase{"NaN", kNaN}, SteepnessCase{"Zero", 0.0},
                                         SteepnessCase{"Negative", -2.0},
                                         SteepnessCase{"MinusInfinity", -kInf}),
                         [](const auto& info) { return std::string(info.param.name); });

// With 1 / r in place of r, the curve 1 / (1 + r^t) becomes one minus itself, and so do its two
// end values. Both the numerator and the denominator of the normalisation change sign, which
// leaves the quotient as it was.
TEST(Steepness, ReciprocalDrawsTheSameCurve) {
    for (double r : {1.1, 2.0, kR40, 13781.0}) {
        SCOPED_TRACE(r);
        const Bitmap steep = Strip(StripSide::Top, ShadowMode::Sigmoid, 60, 18, 0xFFFFFFFF, r);
        const Bitmap reciprocal = Strip(StripSide::Top, ShadowMode::Sigmoid, 60, 18, 0xFFFFFFFF, 1 / r);
        for (std::size_t i = 0; i < steep.Pixels().size(); ++i) {
            // Equal in exact arithmetic; pow may round a near-tie the other way.
            ASSERT_NEAR(AlphaOf(steep.Pixels()[i]), AlphaOf(reciprocal.Pixels()[i]), 1) << i;
        }
    }
}

// --- The shape of the fall-off, for ordinary and odd steepness -----------------

class FallOffShape : public testing::TestWithParam<SteepnessCase> {};

// For every depth and alpha: the outer edge is transparent, opacity never
// falls towards the window in the straight part, never exceeds the colour's
// alpha, and premultiplied channels never exceed the pixel's alpha.
TEST_P(FallOffShape, IsASaneFallOff) {
    const double r = GetParam().r;
    for (ShadowMode mode : {ShadowMode::Linear, ShadowMode::Sigmoid}) {
        // The low alphas matter for rounding: with alpha 1 a pixel can only be 0 or 1, and the
        // order of the steps and the channel limits still have to hold.
        for (std::uint32_t a : {255u, 128u, 75u, 5u, 1u}) {
            const std::uint32_t color = a << 24 | 0xFF8040;
            for (int depth = 1; depth <= 40; ++depth) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << SettingOf(mode) << " alpha " << a << " depth " << depth);
                // The five columns beyond the two end squares are the straight part; column depth
                // + 2, used below, is its middle.
                const Bitmap top = Strip(StripSide::Top, mode, 2 * depth + 5, depth, color, r);
                const Bitmap left = Strip(StripSide::Left, mode, depth, 2, color, r);
                const Bitmap right = Strip(StripSide::Right, mode, depth, 2, color, r);
                const Bitmap bottom = Strip(StripSide::Bottom, mode, 2 * depth + 5, depth, color, r);

                for (int x = 0; x < top.Width(); ++x) {
                    ASSERT_EQ(top.Pixel(x, 0), 0u) << "top outer row, x " << x;
                    ASSERT_EQ(bottom.Pixel(x, depth - 1), 0u) << "bottom outer row, x " << x;
                }
                ASSERT_EQ(left.Pixel(0, 1), 0u);
                // The outer edge is column 0 on the left strip and the last column on the right
                // one, because the window lies on opposite sides of them.
                ASSERT_EQ(right.Pixel(depth - 1, 1), 0u);

                // k steps in from the outer edge, towards the window.
                for (int k = 1; k < depth; ++k) {
                    ASSERT_LE(AlphaOf(top.Pixel(depth + 2, k - 1)),
                              AlphaOf(top.Pixel(depth + 2, k)));
                    ASSERT_LE(AlphaOf(left.Pixel(k - 1, 0)), AlphaOf(left.Pixel(k, 0)));
                    ASSERT_LE(AlphaOf(right.Pixel(depth - k, 0)),
                              AlphaOf(right.Pixel(depth - 1 - k, 0)));
                }
                for (const Bitmap* b : {&top, &left, &right, &bottom}) {
                    for (std::uint32_t p : b->Pixels()) {
                        // Alpha and channels are scaled by the same fraction and rounded the same
                        // way, so a channel of at most 255 cannot end up above the pixel's alpha.
                        const std::uint32_t alpha = AlphaOf(p);
                        ASSERT_LE(alpha, a) << Hex(p);
                        ASSERT_LE((p >> 16) & 0xFF, alpha) << Hex(p);
                        ASSERT_LE((p >> 8) & 0xFF, alpha) << Hex(p);
                        ASSERT_LE(p & 0xFF, alpha) << Hex(p);
                    }
                }
            }
        }
    }
}

// pow(1.1, 10000) does not fit a double and becomes infinity, and the reciprocal of the smallest
// denormal does so too. These cases make sure that no infinity or NaN from the powers reaches a
// pixel. The linear mode is given the same values.
INSTANTIATE_TEST_SUITE_P(
    Table, FallOffShape,
    testing::Values(SteepnessCase{"Gentlest", 1.1}, SteepnessCase{"Default", kR40},
                    SteepnessCase{"Steepest", std::pow(1.1, 100)}, SteepnessCase{"Infinity", kInf},
                    SteepnessCase{"OverflowedPower", std::pow(1.1, 10000)},
                    SteepnessCase{"Largest", std::numeric_limits<double>::max()},
                    SteepnessCase{"Huge", 1e300}, SteepnessCase{"One", 1.0},
                    SteepnessCase{"NaN", kNaN}, SteepnessCase{"Zero", 0.0},
                    SteepnessCase{"Negative", -5.0}, SteepnessCase{"BelowOne", 0.5},
                    SteepnessCase{"Tiny", std::numeric_limits<double>::denorm_min()}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Whole strips, rounded or not, pixel by pixel -------------------------------

// A whole top strip as the engine shapes it: width x (depth + radius).
StripShape WholeShape(int width, int height, int radius) {
    // The order is whole width and height, then Left, Top, Width and Height of the part that is
    // drawn, then the radius. A part at 0, 0 with the full size is the uncut strip.
    return {width, height, 0, 0, width, height, radius};
}

// The fall-off as documented, one pixel at a time and nothing shared with the
// generator: pixel (x, y) of a whole top strip width wide, depth deep, with a
// silhouette of the given corner radius (the strip radius taller).
std::uint32_t ReferenceTopPixel(ShadowMode mode, int width, int depth, int radius, int x, int y, std::uint32_t color,
                                double r) {
    const double a = color >> 24;
    // The curve's values at t = 1, the outer edge, and t = -1, the window's edge. Subtracting
    // `lower` and dividing by the difference stretches the curve to exactly 0 to 1. For r = 2 they
    // are 1/3 and 2/3, and the middle value 1/2 becomes (1/2 - 1/3) / (1/3) = 0.5.
    const double lower = 1 / (1 + std::pow(r, 1.0));
    const double upper = 1 / (1 + std::pow(r, -1.0));
    const double half = depth / 2.0;
    const auto premultiplied = [&](double alpha) {
        // Clamped before the conversion, because converting a negative double to an unsigned
        // integer is undefined.
        alpha = std::clamp(alpha, 0.0, 255.0);
        // The channels use this unrounded fraction, not the alpha byte, so the two roundings do
        // not add up.
        const double f = alpha / 255;
        // In the default rounding mode nearbyint takes ties to the even number: 2.5 becomes 2 and
        // 1.5 becomes 2.
        const auto round = [](double v) { return static_cast<std::uint32_t>(std::nearbyint(v)); };
        return round(alpha) << 24 | round(((color >> 16) & 0xFF) * f) << 16 | round(((color >> 8) & 0xFF) * f) << 8 |
               round((color & 0xFF) * f);
    };
    // Side of the corner square and, in both directions, the centre of the corner's arc. With
    // radius 0 the centre is the window's corner itself.
    const int end = depth + radius;
    const int column = std::min(x, width - 1 - x);  // the nearer corner square
    if (column < end) {
        // Distances from the arc's centre at (end, end), squared in 64 bits. A pixel within the
        // strip has dx and dy of at least 1, so with radius 0 nothing counts as inside the arc.
        const std::int64_t dx = end - column;
        const std::int64_t dy = end - y;
        const std::int64_t n = dx * dx + dy * dy;
        // With depth 0, `end` equals the radius and one of the two conditions holds for any n, so
        // the division by the depth below is not reached.
        if (n >= std::int64_t{end} * end || n <= std::int64_t{radius} * radius) {
            return 0;  // a depth or more from the arc, or inside it
        }
        // 1 on the arc and 0 one depth outside it. With depth 10 and radius 5, a pixel with dx 6
        // and dy 8 is 10 from the centre, so v = 1 - (10 - 5) / 10 = 0.5.
        const double v = 1 - (std::sqrt(static_cast<double>(n)) - radius) / depth;
        if (mode == ShadowMode::Linear) {
            return premultiplied(a * v);
        }
        // Maps v = 0, 0.5, 1 to t = 1, 0, -1, the same range that the straight part uses.
        const double t = (half - depth * v) / half;
        return premultiplied(a * ((1 / (1 + std::pow(r, t)) - lower) / (upper - lower)));
    }
    // This also returns for each row when the depth is 0, ahead of the divisions below.
    if (y >= depth) {
        return 0;  // under the window
    }
    if (mode == ShadowMode::Linear) {
        // Row 0 is the outer edge and gets 0. The last row gets alpha * (depth - 1) / depth, for
        // example 128 / 4 * 3 = 96, so full opacity is not reached.
        return premultiplied(a / depth * y);
    }
    // Row 0 gives t = 1 and the middle of the depth gives t = 0; t = -1 would belong to row
    // `depth`, which is already under the window.
    const double t = (half - y) / half;
    return premultiplied(a * std::clamp((1 / (1 + std::pow(r, t)) - lower) / (upper - lower), 0.0, 1.0));
}

struct WholeCase {
    const char* name;
    friend void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }
    ShadowMode mode;
    int width;
    // The depth and the radius are kept apart here; the bitmap is as tall as their sum.
    int depth;
    int radius;
    std::uint32_t color;
    double r;
};

class WholeStrip : public testing::TestWithParam<WholeCase> {};

// Every pixel of the top strip, and of the bottom strip upside down, is the
// documented fall-off of its distance from the (rounded) corner or edge.
TEST_P(WholeStrip, EveryPixelIsTheFallOffOfItsDistance) {
    const auto& c = GetParam();
    const int height = c.depth + c.radius;
    const StripShape shape = WholeShape(c.width, height, c.radius);
    const Bitmap top =
        Drawn(c.width, height, [&](PixelView v) { GenerateStrip(v, StripSide::Top, c.mode, c.color, c.r, shape); });
    const Bitmap bottom =
        Drawn(c.width, height, [&](PixelView v) { GenerateStrip(v, StripSide::Bottom, c.mode, c.color, c.r, shape); });
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const std::uint32_t expected = ReferenceTopPixel(c.mode, c.width, c.depth, c.radius, x, y, c.color, c.r);
            ASSERT_EQ(Hex(top.Pixel(x, y)), Hex(expected)) << "top " << x << "," << y;
            // The reference knows only top strips, so the bottom strip is read from its last row
            // upwards.
            ASSERT_EQ(Hex(bottom.Pixel(x, height - 1 - y)), Hex(expected)) << "bottom " << x << "," << y;
        }
    }
}

// The table includes strips narrower than their two corner squares: RoundedNarrow has squares of
// 12 + 10 = 22 columns in a width of 40. RadiusWithoutDepth has no room for a shadow and has to
// come out empty.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeStrip,
    testing::Values(WholeCase{"Square18Sigmoid", ShadowMode::Sigmoid, 60, 18, 0, 0x80000000, kR40},
                    WholeCase{"Square50Linear", ShadowMode::Linear, 130, 50, 0, 0xFF204080, kR40},
                    WholeCase{"Square50SigmoidColoured", ShadowMode::Sigmoid, 120, 50, 0, 0xFFFF8040, kR40},
                    WholeCase{"SquareNarrow", ShadowMode::Sigmoid, 25, 18, 0, 0xB0FF8040, kR40},
                    WholeCase{"SquareStubWithoutTable", ShadowMode::Sigmoid, 7, 18, 0, 0x80000000, 2.0},
                    WholeCase{"Rounded5At100Percent", ShadowMode::Sigmoid, 80, 18, 5, 0x80000000, kR40},
                    WholeCase{"Rounded7At150PercentLinear", ShadowMode::Linear, 120, 27, 7, 0xC0FF8040, kR40},
                    WholeCase{"RoundedSteep", ShadowMode::Sigmoid, 100, 20, 12, 0xFFFFFFFF, 13781.0},
                    WholeCase{"RoundedGentle", ShadowMode::Sigmoid, 100, 30, 6, 0x4B000000, 1.1},
                    WholeCase{"RoundedNarrow", ShadowMode::Linear, 40, 12, 10, 0xFF204080, kR40},
                    WholeCase{"RoundedStubWithoutTable", ShadowMode::Sigmoid, 9, 12, 10, 0xFF204080, kR40},
                    WholeCase{"RadiusWithoutDepth", ShadowMode::Linear, 30, 0, 6, 0xFF204080, kR40}),
    [](const auto& info) { return std::string(info.param.name); });

// Under the rounded silhouette a solid strip leaves the window's place
// empty, as the others do; everywhere else it is the colour.
TEST(WholeStrip, SolidIsSolidUpToTheSilhouette) {
    const int width = 40;
    const int depth = 6;
    const int radius = 5;
    const Bitmap top = Drawn(width, depth + radius, [&](PixelView v) {
        GenerateStrip(v, StripSide::Top, ShadowMode::Solid, 0x80FF8040, kR40,
                      WholeShape(width, depth + radius, radius));
    });
    for (int y = 0; y < depth + radius; ++y) {
        for (int x = 0; x < width; ++x) {
            const int column = std::min(x, width - 1 - x);
            const std::int64_t dx = depth + radius - column;
            const std::int64_t dy = depth + radius - y;
            // In the straight part the window starts at row `depth`; in a corner it is the inside
            // of the arc, its edge included. Column 7, row 8 has dx 4 and dy 3, and 16 + 9 = 25
            // equals 5 * 5, so it is empty. One column further out dx is 5, and the pixel has the
            // colour.
            const bool inside = column >= depth + radius ? y >= depth : dx * dx + dy * dy <= radius * radius;
            // A corner pixel more than a depth from the arc is coloured here as well, although the
            // two fall-off modes leave it transparent.
            ASSERT_EQ(Hex(top.Pixel(x, y)), Hex(inside ? 0u : 0x80804020u)) << x << "," << y;
        }
    }
}

struct CutCase {
    const char* name;
    friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
    StripSide side;
    ShadowMode mode;
    int whole_width;
    // For top and bottom strips this includes the radius: TopRoundedLinear is 18 deep with radius
    // 5, hence 23.
    int whole_height;
    int radius;
};

class CutStrip : public testing::TestWithParam<CutCase> {};

// A strip that the monitors cut down shows exactly the pixels that the whole
// strip has there, wherever the cut lies: in a corner, in the middle, at the
// far end; and draws no pixel outside its bitmap.
TEST_P(CutStrip, ShowsThePixelsOfTheWholeStrip) {
    const auto& c = GetParam();
    const std::uint32_t color = 0xC0FF8040;
    const StripShape whole_shape = WholeShape(c.whole_width, c.whole_height, c.radius);
    const Bitmap whole = Drawn(c.whole_width, c.whole_height,
                               [&](PixelView v) { GenerateStrip(v, c.side, c.mode, color, kR40, whole_shape); });
    // The positions cover the first columns, the middle and the last nine; the widths go from one
    // pixel to all that is left of the strip.
    for (int left : {0, 1, 7, c.whole_width / 2, c.whole_width - 9}) {
        for (int top : {0, 2, c.whole_height - 3}) {
            for (int width : {1, 5, c.whole_width - left}) {
                // At most four rows, and fewer when the cut starts near the bottom, so the part
                // never reaches past the whole strip.
                const int height = std::min(4, c.whole_height - top);
                // Positions are derived from the whole size, so a strip less than 9 wide or 3 high
                // would give a negative one. Such combinations describe no part of the strip and
                // are passed over.
                if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > c.whole_width) {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << "cut at " << left << "," << top << " size " << width << " x " << height);
                // Only the position and the size of the part change. The whole size and the radius
                // stay, because from them the generator can tell where the corners lie relative to
                // the cut.
                StripShape shape = whole_shape;
                shape.Left = left;
                shape.Top = top;
                shape.Width = width;
                shape.Height = height;
                // The buffer has exactly the size of the cut. The one-pixel gap catches a row that
                // runs on to the right, and the bottom-up order tests the cut together with a
                // negative stride.
                GuardedBuffer buffer(width, height, 1, true);
                GenerateStrip(buffer.View(), c.side, c.mode, color, kR40, shape);
                EXPECT_TRUE(buffer.GuardsIntact());
                Bitmap expected(width, height);
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        expected.View().Pixel(x, y) = whole.Pixel(left + x, top + y);
                    }
                }
                ASSERT_EQ(HexRows(buffer.Image()), HexRows(expected));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CutStrip,
                         testing::Values(CutCase{"TopSigmoid", StripSide::Top, ShadowMode::Sigmoid, 70, 18, 0},
                                         CutCase{"TopRoundedLinear", StripSide::Top, ShadowMode::Linear, 70, 23, 5},
                                         CutCase{"BottomRoundedSigmoid", StripSide::Bottom, ShadowMode::Sigmoid, 90, 34,
                                                 7},
                                         CutCase{"BottomRoundedSolid", StripSide::Bottom, ShadowMode::Solid, 40, 11, 5},
                                         CutCase{"LeftSigmoid", StripSide::Left, ShadowMode::Sigmoid, 18, 30, 0},
                                         CutCase{"RightLinear", StripSide::Right, ShadowMode::Linear, 27, 30, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// A shape made for another size (a strip whose window has not been resized
// yet) draws the bitmap as a whole classic strip and stays inside it.
TEST(CutStrip, AShapeOfAnotherSizeDrawsTheBitmapWhole) {
    // The shape itself is consistent: a 20 x 6 part at (380, 20) of a 400 x 26 strip. Only the 1 x
    // 1 view does not match it, and drawing by the shape's size would overrun the buffer.
    const StripShape shape{400, 26, 380, 20, 20, 6, 8};
    GuardedBuffer buffer(1, 1, 0, false);
    GenerateStrip(buffer.View(), StripSide::Top, ShadowMode::Sigmoid, 0x80000000, kR40, shape);
    EXPECT_TRUE(buffer.GuardsIntact());
    // A whole 1 x 1 strip is transparent, so the guard pixel in the view has to be overwritten
    // with 0; leaving the view alone would fail here.
    EXPECT_EQ(HexRows(buffer.Image()), HexRows(Strip(StripSide::Top, ShadowMode::Sigmoid, 1, 1, 0x80000000, kR40)));
}

// --- Plain fill and views ------------------------------------------------------

TEST(FillBitmap, SetsEveryPixelOfTheViewOnly) {
    for (bool bottom_up : {false, true}) {
        for (int gap : {0, 2}) {
            GuardedBuffer buffer(7, 5, gap, bottom_up);
            // The value is stored as given. Its channels are larger than its alpha, so
            // premultiplying it on the way would change the result.
            FillBitmap(buffer.View(), 0x12345678);
            EXPECT_TRUE(buffer.GuardsIntact());
            EXPECT_EQ(HexRows(buffer.Image()), std::vector<std::string>(5, Repeat("12345678", 7)));
        }
    }
}

TEST(PixelView, EmptyViewsAreLeftAlone) {
    // A single pixel stands in for the memory behind the views, so even one write through an empty
    // view is noticed.
    std::uint32_t pixel = kGuard;
    for (StripSide kind : kStripSides) {
        for (ShadowMode mode : {ShadowMode::Solid, ShadowMode::Linear, ShadowMode::Sigmoid}) {
            // The three views are empty in different ways: no columns, no rows, and a size of 1 x
            // 1 without memory. The last one must be recognised by its pointer, since its size
            // looks usable.
            GenerateStrip(PixelView(&pixel, 0, 1, 0), kind, mode, 0xFFFFFFFF, kR40);
            GenerateStrip(PixelView(&pixel, 1, 0, 1), kind, mode, 0xFFFFFFFF, kR40);
            GenerateStrip(PixelView(nullptr, 1, 1, 1), kind, mode, 0xFFFFFFFF, kR40);
        }
    }
    // Called directly, because the loop over strip sides does not include the ramp.
    DrawRampLinear(PixelView(&pixel, 0, 1, 0), 0xFFFFFFFF);
    EXPECT_EQ(pixel, kGuard);
}

}  // namespace
}  // namespace core
