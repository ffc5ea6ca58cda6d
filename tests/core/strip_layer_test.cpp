#include "core/strip_layer.h"

#include <gtest/gtest.h>

#include <vector>

namespace core {
namespace {

StripLook Look(std::int32_t delay = 300, std::int32_t duration = 300) {
    StripLook look;
    look.Side = StripSide::Top;
    look.Mode = ShadowMode::Sigmoid;
    look.ShowDelay = delay;
    look.ShowDuration = duration;
    return look;
}

// A strip as the engine makes it: coloured, then sized 100 x 18.
class StripLayerTest : public testing::Test {
protected:
    explicit StripLayerTest(StripLook look = Look()) : layer(look) {}

    // Runs a timer event at `now` and the redraw it asks for; returns the
    // constant alpha on screen afterwards.
    int TickAt(std::uint32_t now) {
        if (layer.TimerTick(now)) {
            last = layer.UpdateLayer(100, 18);
        }
        return layer.AlphaInternal();
    }
    void Place() {
        layer.WriteShadowColor(0x80000000);
        last = layer.UpdateLayer(1, 1);
        last = layer.UpdateLayer(100, 18);
    }

    StripLayer layer;
    LayerRedraw last;
};

TEST_F(StripLayerTest, FadesInAfterTheDelayFollowingTheClock) {
    const std::uint32_t t = 5000;
    layer.WriteAlpha(255, t);
    Place();
    EXPECT_EQ(last.ConstantAlpha, 0);
    EXPECT_EQ(TickAt(t + 100), 0);
    EXPECT_EQ(TickAt(t + 300), 0);
    EXPECT_TRUE(layer.TimerEnabled());
    EXPECT_EQ(TickAt(t + 450), 128);  // 127.5 rounds to even
    EXPECT_TRUE(last.Push);
    EXPECT_FALSE(last.Generate);  // fading never touches the pixels
    EXPECT_EQ(TickAt(t + 600), 255);
    EXPECT_FALSE(layer.TimerEnabled());
}

TEST_F(StripLayerTest, FadeSurvivesTheTickCountWrapping) {
    const std::uint32_t t = 0xFFFFFF00u;  // wraps 256 ms later
    layer.WriteAlpha(255, t);
    Place();
    EXPECT_EQ(TickAt(t + 300), 0);
    EXPECT_EQ(TickAt(t + 450), 128);
    EXPECT_EQ(TickAt(t + 600), 255);
}

TEST_F(StripLayerTest, StopsAtTheAlphaAskedFor) {
    layer.WriteAlpha(100, 0);
    Place();
    EXPECT_EQ(TickAt(300 + 117), 99);  // 99.45
    EXPECT_TRUE(layer.TimerEnabled());
    EXPECT_EQ(TickAt(300 + 118), 100);  // 100.3: reached
    EXPECT_FALSE(layer.TimerEnabled());
}

TEST_F(StripLayerTest, DropAppliesAtOnceAndARiseFadesInAnew) {
    layer.WriteAlpha(255, 0);
    Place();
    TickAt(600);
    ASSERT_EQ(layer.AlphaInternal(), 255);

    ASSERT_TRUE(layer.WriteAlpha(80, 1000));
    last = layer.UpdateLayer(100, 18);
    EXPECT_TRUE(last.Push);
    EXPECT_FALSE(last.Generate);
    EXPECT_EQ(last.ConstantAlpha, 80);
    EXPECT_FALSE(layer.TimerEnabled());

    EXPECT_FALSE(layer.WriteAlpha(255, 2000));  // a rise waits for the timer
    EXPECT_TRUE(layer.TimerEnabled());
    EXPECT_EQ(TickAt(2010), 0);  // vanishes for the delay
    EXPECT_EQ(TickAt(2450), 128);
    EXPECT_EQ(TickAt(2600), 255);
}

TEST_F(StripLayerTest, RewritingTheSameAlphaChangesNothing) {
    layer.WriteAlpha(255, 0);
    Place();
    EXPECT_FALSE(layer.WriteAlpha(255, 200));  // must not move the start time
    EXPECT_EQ(TickAt(450), 128);
}

TEST_F(StripLayerTest, ColourChangeRegeneratesWithoutRestartingTheFade) {
    layer.WriteAlpha(255, 0);
    Place();
    EXPECT_EQ(TickAt(450), 128);
    ASSERT_TRUE(layer.WriteShadowColor(0x4B000000));
    last = layer.UpdateLayer(100, 18);
    EXPECT_TRUE(last.Generate);
    EXPECT_TRUE(last.Push);
    EXPECT_EQ(last.Color, 0x4B000000u);
    EXPECT_EQ(last.ConstantAlpha, 128);
    EXPECT_EQ(TickAt(500), 170);
    EXPECT_FALSE(layer.WriteShadowColor(0x4B000000));
}

TEST_F(StripLayerTest, MoveWithoutResizeDoesNothingAndResizeRegenerates) {
    layer.WriteAlpha(255, 0);
    Place();
    last = layer.UpdateLayer(100, 18);
    EXPECT_FALSE(last.Generate);
    EXPECT_FALSE(last.Push);
    last = layer.UpdateLayer(120, 18);
    EXPECT_TRUE(last.Resize);
    EXPECT_TRUE(last.Generate);
    EXPECT_TRUE(last.Push);
    EXPECT_FALSE(last.FirstPush);
}

TEST_F(StripLayerTest, NothingIsDrawnBeforeTheStripHasASize) {
    layer.WriteAlpha(255, 0);
    EXPECT_FALSE(layer.TimerTick(1000));  // no bitmap yet: the timer just waits
    EXPECT_TRUE(layer.TimerEnabled());
    last = layer.UpdateLayer(0, 18);
    EXPECT_FALSE(last.Push);
    EXPECT_FALSE(layer.HasBitmap());
    // A strip whose colour stays 0 is first generated when it gets its size.
    last = layer.UpdateLayer(100, 18);
    EXPECT_TRUE(last.FirstPush);
    EXPECT_TRUE(last.Generate);
    EXPECT_EQ(last.Color, 0u);
}

class NoFadeStrip : public StripLayerTest {
protected:
    NoFadeStrip() : StripLayerTest(Look(100000, 0)) {}
};

TEST_F(NoFadeStrip, ZeroDurationShowsAtTheFirstTimerEvent) {
    layer.WriteAlpha(200, 0);
    Place();
    EXPECT_EQ(TickAt(1), 200);
    EXPECT_FALSE(layer.TimerEnabled());
}

// The system's animations are off: no fade, the strip appears at full
// strength when the delay is over, and again so after a rise.
class AppearingStrip : public StripLayerTest {
protected:
    static StripLook WithoutFade() {
        StripLook look = Look(300, 300);
        look.FadeIn = false;
        return look;
    }
    AppearingStrip() : StripLayerTest(WithoutFade()) {}
};

TEST_F(AppearingStrip, ShowsAtFullStrengthOnceTheDelayIsOver) {
    const std::uint32_t t = 0xFFFFFF00u;  // across the tick count's wrap
    layer.WriteAlpha(255, t);
    Place();
    std::vector<int> seen;
    for (const std::uint32_t after : {1u, 150u, 299u, 300u}) {
        seen.push_back(TickAt(t + after));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 255}));
    EXPECT_FALSE(layer.TimerEnabled());

    layer.WriteAlpha(80, t + 1000);
    layer.WriteAlpha(200, t + 1000);
    EXPECT_EQ(TickAt(t + 1299), 0);
    EXPECT_EQ(TickAt(t + 1300), 200);
}

// A strip cut by a monitor's edge shows another part of the whole strip as
// its window moves along: a new shape of the same size redraws at once, one
// of another size with the resize that follows, an unchanged one never.
TEST_F(StripLayerTest, ANewShapeIsDrawnOnce) {
    layer.WriteAlpha(255, 0);
    Place();
    const StripShape moved{130, 18, 30, 0, 100, 18, 0};
    EXPECT_TRUE(layer.WriteShape(moved));
    last = layer.UpdateLayer(100, 18);
    EXPECT_TRUE(last.Generate);
    EXPECT_EQ(layer.Shape(), moved);
    EXPECT_FALSE(layer.WriteShape(moved));
    EXPECT_FALSE(layer.UpdateLayer(100, 18).Generate);

    const StripShape wider{130, 18, 10, 0, 120, 18, 0};
    EXPECT_FALSE(layer.WriteShape(wider));
    last = layer.UpdateLayer(120, 18);
    EXPECT_TRUE(last.Generate);
    EXPECT_FALSE(layer.UpdateLayer(120, 18).Generate);
}

TEST(FadeAlpha, DamagedDurationsStillFinish) {
    EXPECT_EQ(FadeAlpha(10, 0, 0, -5), 255);
    EXPECT_EQ(FadeAlpha(0, 0, -300, 300), 255);
    EXPECT_EQ(FadeAlpha(0x7FFFFFFF, 0, 0, 1), 256);
}

}  // namespace
}  // namespace core
