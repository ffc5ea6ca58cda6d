#include "core/shadow_sample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace core {
namespace {

// Pixels hold alpha in the top byte, then red, green and blue. Colours are straight, not
// multiplied by their alpha.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kGrey = 0xFFEBEBEB;  // the window piece
// Fills a bitmap before DrawFrame runs. It differs from kBlack, so an inside pixel that was
// overwritten shows up.
constexpr std::uint32_t kGuard = 0xDEADBEEF;

std::string Hex(std::uint32_t v) {
    // Eight hex digits and the terminating null fill the buffer exactly.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// Columns [from, to) of one row as "FF7F7F7F FF...", so a failure shows them.
std::string HexSpan(const Bitmap& bitmap, int y, int from, int to) {
    std::string text;
    for (int x = from; x < to; ++x) {
        if (!text.empty()) {
            text += ' ';
        }
        text += Hex(bitmap.Pixel(x, y));
    }
    return text;
}

// Must separate pixels just as HexSpan does, since the two texts are compared with each other.
std::string HexList(const std::vector<std::uint32_t>& pixels) {
    std::string text;
    for (const std::uint32_t p : pixels) {
        if (!text.empty()) {
            text += ' ';
        }
        text += Hex(p);
    }
    return text;
}

// Size comes before shift here, while LayoutCase lists the shift first. Both are plain ints, so
// the compiler accepts them swapped. color goes to the inactive sample and color_f to the active
// one.
ShadowPageValues Look(int mode, int size, int shift, std::uint32_t color, std::uint32_t color_f) {
    ShadowPageValues v;
    v.ShadowMode = mode;
    v.ShadowSize = size;
    v.InnerShift = shift;
    v.ShadowColor = color;
    v.ShadowColorF = color_f;
    return v;
}

// --- BlendOverColor ----------------------------------------------------------

struct BlendCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t pixel;
    std::uint32_t color;
    std::uint32_t result;
};

class BlendOverColorTable : public testing::TestWithParam<BlendCase> {};

TEST_P(BlendOverColorTable, StraightAlphaOverTheColourBecomesOpaque) {
    const BlendCase& c = GetParam();
    // Every pixel starts equal, so a pixel the blend skipped or treated twice differs from the one
    // expected result.
    Bitmap bitmap(3, 2, c.pixel);
    BlendOverColor(bitmap.View(), c.color);
    for (const std::uint32_t p : bitmap.Pixels()) {
        EXPECT_EQ(Hex(p), Hex(c.result));
    }
}

// Fractions end at the nearest whole value: 191.25 gives BF (191) and 159.12 gives 9F (159).
INSTANTIATE_TEST_SUITE_P(
    Table, BlendOverColorTable,
    testing::Values(BlendCase{"TransparentShowsTheColour", 0x00123456, 0xFFABCDEF, 0xFFABCDEF},
                    BlendCase{"OpaqueHidesTheColour", 0xFF123456, 0xFFABCDEF, 0xFF123456},
                    // 255 - 128 in every channel.
                    BlendCase{"HalfBlackOverWhite", 0x80000000, kWhite, 0xFF7F7F7F},
                    // 128/255 of FF, 80, 40 with 127/255 of FF: 255, 191.25, 159.12.
                    BlendCase{"HalfColourOverWhite", 0x80FF8040, kWhite, 0xFFFFBF9F},
                    // 180/255 of 33, 66, 99: 36.0, 72.0, 108.0.
                    BlendCase{"ShadowOverColour", 0x4B000000, 0xFF336699, 0xFF24486C},
                    BlendCase{"ColourAlphaIgnored", 0x4B000000, 0x00336699, 0xFF24486C},
                    // 128/255 * 255 + 127/255 * 235 = 245.04; 127/255 * 235 = 117.04.
                    BlendCase{"AccentOverGrey", 0x80FF0000, kGrey, 0xFFF57575}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlendOverColor, WorksOnABottomUpView) {
    std::vector<std::uint32_t> memory = {0x00000000, 0xFF000000, 0x80000000, 0x00FFFFFF};
    // The view runs against memory order, yet the result is listed in memory order: each pixel
    // must be blended in place, and a walk that assumed a positive stride would leave the buffer.
    BlendOverColor(PixelView::BottomUp(memory.data(), 2, 2), kWhite);
    EXPECT_EQ(HexList(memory), "FFFFFFFF FF000000 FF7F7F7F FFFFFFFF");
}

// --- DrawFrame ---------------------------------------------------------------

struct FrameCase {
    const char* name;
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
    int width;
    int height;
};

class DrawFrameTable : public testing::TestWithParam<FrameCase> {};

TEST_P(DrawFrameTable, SetsTheBorderAndLeavesTheInside) {
    const int w = GetParam().width;
    const int h = GetParam().height;
    Bitmap bitmap(w, h, kGuard);
    DrawFrame(bitmap.View(), kBlack);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // In a bitmap one pixel wide, or up to two high, this holds for every pixel, so those
            // cases have no inside and kGuard must vanish entirely.
            const bool border = x == 0 || x == w - 1 || y == 0 || y == h - 1;
            EXPECT_EQ(bitmap.Pixel(x, y), border ? kBlack : kGuard) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DrawFrameTable,
                         testing::Values(FrameCase{"Sample", kSampleWidth, kSampleHeight},
                                         FrameCase{"Small", 5, 4}, FrameCase{"TwoHigh", 6, 2},
                                         FrameCase{"OneWide", 1, 5}, FrameCase{"OnePixel", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- DrawSample: where things lie ---------------------------------------------

// Solid shadows in opaque colours, so every shadow pixel is the colour itself.
constexpr std::uint32_t kInactive = 0xFF0000FF;
// Differs from kInactive, so samples with their colours exchanged fail the layout test.
constexpr std::uint32_t kActive = 0xFF00FF00;
constexpr std::uint32_t kBack = 0xFF336699;

struct LayoutCase {
    const char* name;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
    int inner_shift;
    int size;
    // The shadow's visible columns [first, last]; first > last when none is.
    int first;
    // The shadow starts at column 10 - inner_shift and is size columns wide. With shift 3 and size
    // 18 it covers 7 to 24; the window piece hides 7 to 9, which leaves 10 to 24.
    int last;
};

class SampleLayout : public testing::TestWithParam<LayoutCase> {};

// A failed ASSERT returns from this helper alone, so the caller still goes on to check its other
// sample.
void ExpectLayout(const Bitmap& sample, std::uint32_t window, std::uint32_t shadow,
                  const LayoutCase& c) {
    // The size is settled before the loops read pixels by these fixed bounds.
    ASSERT_EQ(sample.Width(), 80);
    ASSERT_EQ(sample.Height(), 51);
    for (int y = 0; y < 51; ++y) {
        for (int x = 0; x < 80; ++x) {
            std::uint32_t expected = kBack;
            // The order of the branches is the stacking order: the frame lies over everything, and
            // the window piece in columns 1 to 9 covers the part of the shadow beneath it.
            if (x == 0 || x == 79 || y == 0 || y == 50) {
                expected = kBlack;
            } else if (x < 10) {
                expected = window;
            } else if (x >= c.first && x <= c.last) {
                expected = shadow;
            }
            ASSERT_EQ(Hex(sample.Pixel(x, y)), Hex(expected)) << x << ", " << y;
        }
    }
}

TEST_P(SampleLayout, WindowPieceShadowAndFrame) {
    const LayoutCase& c = GetParam();
    const ShadowSamples samples =
        DrawSample(Look(SettingOf(ShadowMode::Solid), c.size, c.inner_shift, kInactive, kActive), kBack, 0);
    // With no accent colour the active window piece is the plain grey too.
    ExpectLayout(samples.Sample, kGrey, kInactive, c);
    ExpectLayout(samples.SampleF, kGrey, kActive, c);
}

// In OneColumnShows the shadow starts at 10 - 17 = -7 and its 18 columns end at 10, the first one
// beside the window piece.
INSTANTIATE_TEST_SUITE_P(Table, SampleLayout,
                         testing::Values(LayoutCase{"WidestShadow", 0, 50, 10, 59},
                                         // Entirely under the window piece or left of the sample.
                                         LayoutCase{"HiddenUnderTheWindow", 30, 18, 1, 0},
                                         LayoutCase{"Defaults", 3, 18, 10, 24},
                                         LayoutCase{"Thinnest", 0, 2, 10, 11},
                                         LayoutCase{"StartsAtTheLeftEdge", 10, 50, 10, 49},
                                         LayoutCase{"OneColumnShows", 17, 18, 10, 10},
                                         // Taken as the page would hold them: size 50, shift 0.
                                         LayoutCase{"BeyondTheRanges", -5, 500, 10, 59}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- DrawSample: the shadow's colours -----------------------------------------

TEST(DrawSample, SigmoidShowsTheStraightPartOfTheFallOff) {
    // Black at alpha 128 with steepness 40, depth 18: alpha by distance d = 1..18
    // is 127 124 121 117 110 102 91 78 64 50 37 26 18 11 7 4 1 0. The shadow
    // starts 3 pixels under the window, so the sample shows d = 4..18, each
    // over white as grey 255 - alpha.
    const int alphas[] = {117, 110, 102, 91, 78, 64, 50, 37, 26, 18, 11, 7, 4, 1, 0};
    std::vector<std::uint32_t> expected;
    for (const int a : alphas) {
        // Black adds nothing, so only the white remains: alpha 117 gives 138, the pixel FF8A8A8A.
        const std::uint32_t grey = 255 - a;
        expected.push_back(0xFF000000 | grey << 16 | grey << 8 | grey);
    }
    const ShadowSamples samples =
        DrawSample(Look(SettingOf(ShadowMode::Sigmoid), 18, 3, 0x80000000, 0x80000000), kWhite, 0);
    for (const Bitmap* sample : {&samples.Sample, &samples.SampleF}) {
        // First, middle and last row inside the frame: the shadow must not change with height.
        for (const int y : {1, 25, 49}) {
            EXPECT_EQ(HexSpan(*sample, y, 10, 25), HexList(expected)) << y;
            EXPECT_EQ(sample->Pixel(25, y), kWhite);
        }
    }
}

TEST(DrawSample, LinearRampOverTheBackground) {
    // The ramp BF204080 80204080 40204080 00204080 over white.
    const ShadowSamples samples =
        DrawSample(Look(SettingOf(ShadowMode::Linear), 4, 0, 0xFF204080, 0xFF204080), kWhite, 0);
    // In the first column, red is 32 * 191/255 + 255 * 64/255 = 87.97, which is 58 in hex. The
    // fourth column has alpha 0 and the fifth lies past the depth, so both are white.
    EXPECT_EQ(HexSpan(samples.Sample, 20, 10, 15), "FF5870A0 FF8F9FBF FFC7CFDF FFFFFFFF FFFFFFFF");
    EXPECT_EQ(HexSpan(samples.SampleF, 20, 10, 15), "FF5870A0 FF8F9FBF FFC7CFDF FFFFFFFF FFFFFFFF");
}

// Cast to the right, the ramp moves with the offset and the silhouette
// between the window piece and the ramp is at the colour's full strength;
// cast to the left, the window piece hides more of the ramp.
TEST(DrawSample, OffsetAcrossMovesTheRamp) {
    ShadowPageValues right = Look(SettingOf(ShadowMode::Linear), 4, 0, 0xFF204080, 0xFF204080);
    right.ShadowOffsetX = 3;
    EXPECT_EQ(HexSpan(DrawSample(right, kWhite, 0).Sample, 20, 10, 18),
              "FF204080 FF204080 FF204080 FF5870A0 FF8F9FBF FFC7CFDF FFFFFFFF FFFFFFFF");
    ShadowPageValues left = right;
    left.ShadowOffsetX = -1;
    EXPECT_EQ(HexSpan(DrawSample(left, kWhite, 0).Sample, 20, 10, 14), "FF8F9FBF FFC7CFDF FFFFFFFF FFFFFFFF");
}

TEST(DrawSample, SolidUsesTheColourStraightNotPremultiplied) {
    const ShadowSamples samples =
        DrawSample(Look(SettingOf(ShadowMode::Solid), 5, 0, 0x80FF8040, 0x4B000000), kWhite, 0);
    // Read as premultiplied, green would be 128 + 127 = 255 instead of BF. The sixth column lies
    // just past the size of 5.
    EXPECT_EQ(HexSpan(samples.Sample, 30, 10, 16),
              "FFFFBF9F FFFFBF9F FFFFBF9F FFFFBF9F FFFFBF9F FFFFFFFF");
    // 75/255 of black over white: 255 * 180/255.
    EXPECT_EQ(HexSpan(samples.SampleF, 30, 10, 16),
              "FFB4B4B4 FFB4B4B4 FFB4B4B4 FFB4B4B4 FFB4B4B4 FFFFFFFF");
}

TEST(DrawSample, ModeWithoutARampShowsThePlainBackground) {
    // The size of 50 and the opaque colours make sure that a shadow drawn by mistake would be
    // seen.
    for (const int mode : {kNoShadowMode, 3, 1000}) {
        const ShadowSamples samples =
            DrawSample(Look(mode, 50, 0, 0xFF0000FF, 0xFF00FF00), kBack, 0);
        for (const Bitmap* sample : {&samples.Sample, &samples.SampleF}) {
            for (int x = 10; x < 79; ++x) {
                ASSERT_EQ(Hex(sample->Pixel(x, 25)), Hex(kBack)) << mode << ": " << x;
            }
        }
    }
}

struct AccentCase {
    const char* name;
    friend void PrintTo(const AccentCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t dwm_color;
    // Expected colour of the window piece in SampleF; the piece in Sample stays kGrey whatever the
    // accent.
    std::uint32_t window_f;
};

class SampleAccent : public testing::TestWithParam<AccentCase> {};

TEST_P(SampleAccent, ActiveWindowPieceIsTheAccentOverGrey) {
    const ShadowSamples samples = DrawSample(ShadowPageValues{}, kWhite, GetParam().dwm_color);
    for (const int y : {1, 49}) {
        // Parentheses matter: they make nine copies of the colour, one for each of columns 1 to 9,
        // where braces would list two elements.
        EXPECT_EQ(HexSpan(samples.SampleF, y, 1, 10), HexList(std::vector(9, GetParam().window_f)));
        EXPECT_EQ(HexSpan(samples.Sample, y, 1, 10), HexList(std::vector(9, kGrey)));
    }
}

// An accent of 0 has alpha 0 and leaves the grey as it is, while alpha FF leaves nothing of it.
INSTANTIATE_TEST_SUITE_P(Table, SampleAccent,
                         testing::Values(AccentCase{"Unreadable", 0, kGrey},
                                         AccentCase{"HalfRed", 0x80FF0000, 0xFFF57575},
                                         AccentCase{"Opaque", 0xFF123456, 0xFF123456}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
