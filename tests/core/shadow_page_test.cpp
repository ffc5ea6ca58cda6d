#include "core/shadow_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace core {
namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// --- Colours -----------------------------------------------------------------

struct SwapCase {
    const char* name;
    friend void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t in;
    std::uint32_t out;
};

class SwapRedBlueTable : public testing::TestWithParam<SwapCase> {};

// Alpha is lost on the way, so the second check compares with the input's lower 24 bits. For
// example 0x80FF8040 becomes 0x004080FF, and swapping again gives 0x00FF8040.
TEST_P(SwapRedBlueTable, ExchangesRedAndBlueAndDropsAlpha) {
    EXPECT_EQ(SwapRedBlue(GetParam().in), GetParam().out);
    // The same exchange converts back.
    EXPECT_EQ(SwapRedBlue(GetParam().out), GetParam().in & 0x00FFFFFF);
}

INSTANTIATE_TEST_SUITE_P(Table, SwapRedBlueTable,
                         testing::Values(SwapCase{"ArgbToSwatch", 0x80FF8040, 0x004080FF},
                                         SwapCase{"SwatchToArgb", 0x004080FF, 0x00FF8040},
                                         SwapCase{"BlackShadow", 0x4B000000, 0},
                                         SwapCase{"OnlyRed", 0x00FF0000, 0x000000FF},
                                         SwapCase{"OnlyGreen", 0x0000FF00, 0x0000FF00},
                                         SwapCase{"White", 0xFFFFFFFF, 0x00FFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

// Since the swatch cannot hold alpha, a colour is split over two controls and must be put together
// from both. The samples include alpha 0 and 255, the two ends of the bar.
TEST(ShadowColorControls, ColourSurvivesTheSwatchAndTheOpacityBar) {
    for (const std::uint32_t color :
         {0x4B000000u, 0x80000000u, 0x80FF8040u, 0x00FFFFFFu, 0xFFFFFFFFu, 0x01020304u}) {
        SCOPED_TRACE(color);
        // Writing the property: the swatch gets the colour, the bar the alpha.
        const std::uint32_t swatch = SwapRedBlue(color);
        const int opacity = static_cast<int>(color >> 24);
        EXPECT_EQ(ShadowColorFromControls(swatch, opacity), color);
    }
}

TEST(ShadowColorControls, OpacityBeyondTheBarIsClamped) {
    // 300 is held at 255. Shifted into the top byte unclamped, it would keep only its low bits,
    // 0x2C, and -1 would come out fully opaque instead of transparent.
    EXPECT_EQ(ShadowColorFromControls(0x004080FF, 300), 0xFFFF8040u);
    EXPECT_EQ(ShadowColorFromControls(0x004080FF, -1), 0x00FF8040u);
}

// The chooser's value goes through the same red and blue exchange, but alpha is set to 255
// whatever the top byte held.
TEST(SampleBackColor, PickedColourIsAlwaysOpaque) {
    EXPECT_EQ(SampleBackColorFromChooser(0x004080FF), 0xFFFF8040u);
    EXPECT_EQ(SampleBackColorFromChooser(0x00000000), 0xFF000000u);
    // Whatever the chooser leaves in its top byte.
    EXPECT_EQ(SampleBackColorFromChooser(0x12FFFFFF), 0xFFFFFFFFu);
    // The chooser is preset with the converted colour and gives it back.
    EXPECT_EQ(SampleBackColorFromChooser(SwapRedBlue(0xFF336699)), 0xFF336699u);
}

// --- Steepness ---------------------------------------------------------------

TEST(SigmoidR, IsOnePointOneToThePowerOfTheSetting) {
    // Compared exactly, as any number to the power of zero is 1. The other values are rounded
    // results and get a tolerance.
    EXPECT_EQ(SigmoidR(0), 1.0);
    EXPECT_DOUBLE_EQ(SigmoidR(1), 1.1);
    EXPECT_NEAR(SigmoidR(40), 45.259, 0.001);
    EXPECT_NEAR(SigmoidR(100), 13780.6, 0.1);
    EXPECT_DOUBLE_EQ(SigmoidR(-1), 1 / 1.1);
    // Checks the ratio of neighbouring settings, so each step of the bar steepens the curve by the
    // same factor, up to 100, the top of the allowed range.
    for (int n = 1; n <= 100; ++n) {
        EXPECT_DOUBLE_EQ(SigmoidR(n) / SigmoidR(n - 1), 1.1) << n;
    }
}

// --- Ranges and conversions --------------------------------------------------

struct ClampCase {
    const char* name;
    friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }
    ShadowPageValues in;
    ShadowPageValues out;
};

ShadowPageValues Values(std::int32_t size, std::int32_t mode, std::int32_t shift, std::int32_t sigmoid,
                        std::int32_t delay, std::int32_t duration, std::int32_t offset_x = 0,
                        std::int32_t offset_y = 0) {
    ShadowPageValues v;
    v.ShadowOffsetX = offset_x;
    v.ShadowOffsetY = offset_y;
    v.ShadowSize = size;
    v.ShadowMode = mode;
    v.InnerShift = shift;
    v.Sigmoid = sigmoid;
    v.ShowDelay = delay;
    v.ShowDuration = duration;
    v.ShadowColor = 0x12345678;
    v.ShadowColorF = 0x9ABCDEF0;
    return v;
}

class ClampPageValuesTable : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampPageValuesTable, KeepsEveryValueWithinItsBar) {
    EXPECT_EQ(ClampPageValues(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClampPageValuesTable,
    testing::Values(
        ClampCase{"WithinRanges", Values(18, 2, 3, 40, 300, 300), Values(18, 2, 3, 40, 300, 300)},
        ClampCase{"Lowest", Values(2, 0, 0, 1, 0, 0), Values(2, 0, 0, 1, 0, 0)},
        ClampCase{"Highest", Values(50, 1, 30, 100, 5000, 5000), Values(50, 1, 30, 100, 5000, 5000)},
        ClampCase{"SizeNinetyNine", Values(99, 2, 3, 40, 300, 300), Values(50, 2, 3, 40, 300, 300)},
        ClampCase{"SizeOne", Values(1, 2, 3, 40, 300, 300), Values(2, 2, 3, 40, 300, 300)},
        ClampCase{"OneBelow", Values(1, 0, -1, 0, -1, -1), Values(2, 0, 0, 1, 0, 0)},
        ClampCase{"OneAbove", Values(51, 2, 31, 101, 5001, 5001), Values(50, 2, 30, 100, 5000, 5000)},
        ClampCase{"Extremes", Values(kIntMin, kIntMax, kIntMax, kIntMin, kIntMax, kIntMin),
                  Values(2, kNoShadowMode, 30, 1, 5000, 0)},
        ClampCase{"ModeThreeHasNoItem", Values(18, 3, 3, 40, 300, 300), Values(18, kNoShadowMode, 3, 40, 300, 300)},
        ClampCase{"NegativeModeHasNoItem", Values(18, -7, 3, 40, 300, 300), Values(18, kNoShadowMode, 3, 40, 300, 300)},
        ClampCase{"OffsetsAtTheirEnds", Values(18, 2, 3, 40, 300, 300, -20, 20),
                  Values(18, 2, 3, 40, 300, 300, -20, 20)},
        ClampCase{"OffsetsBeyondTheirEnds", Values(18, 2, 3, 40, 300, 300, 21, -21),
                  Values(18, 2, 3, 40, 300, 300, 20, -20)},
        ClampCase{"OffsetsExtreme", Values(18, 2, 3, 40, 300, 300, kIntMin, kIntMax),
                  Values(18, 2, 3, 40, 300, 300, -20, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShadowPageValues, DefaultsAreTheSettingsDefaults) {
    ShadowSettings settings(CompareTextOrdinalIgnoreCase);
    // The defaults exist twice, here and as the initial values of ShadowPageValues. Changing one
    // without the other fails this test.
    SetDefaultSettings(settings);
    // What the reset button writes equals what a fresh start loads.
    EXPECT_EQ(PageValuesFromSettings(settings), ShadowPageValues{});
}

TEST(ShadowPageValues, LoadingClampsLikeTheControls) {
    ShadowSettings settings(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(settings);
    settings.ShadowSize = 99;
    settings.ShadowMode = 5;
    settings.Sigmoid = 0;
    settings.ShadowColor = 0x80FF8040;
    // Out-of-range settings are corrected in the returned copy: 99 becomes 50, mode 5 becomes no
    // mode, and sigmoid 0 becomes 1. The second colour was not touched above and must still have
    // its default.
    const ShadowPageValues v = PageValuesFromSettings(settings);
    EXPECT_EQ(v.ShadowSize, 50);
    EXPECT_EQ(v.ShadowMode, kNoShadowMode);
    EXPECT_EQ(v.Sigmoid, 1);
    EXPECT_EQ(v.ShadowColor, 0x80FF8040u);
    EXPECT_EQ(v.ShadowColorF, defaults::ShadowColorF);
}

TEST(ShadowPageValues, ApplyWritesTheLookAndNothingElse) {
    ShadowSettings settings(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(settings);
    settings.SampleBackColor = 0xFF336699;
    ShadowSettings expected = settings;

    ShadowPageValues v = Values(7, kNoShadowMode, 11, 13, 17, 19, -6, 9);
    v.PauseFullScreen = true;
    ApplyPageValues(v, settings);

    expected.ShadowSize = 7;
    expected.ShadowMode = kNoShadowMode;
    expected.InnerShift = 11;
    expected.Sigmoid = 13;
    expected.ShowDelay = 17;
    expected.ShowDuration = 19;
    expected.ShadowColor = 0x12345678;
    expected.ShadowColorF = 0x9ABCDEF0;
    expected.PauseFullScreen = true;
    expected.ShadowOffsetX = -6;
    expected.ShadowOffsetY = 9;
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(PageValuesFromSettings(settings), v);
}

}  // namespace
}  // namespace core
