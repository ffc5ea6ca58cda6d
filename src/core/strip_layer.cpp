/*
 * Keeps two alphas for a strip: the target and the one now shown. Writing a higher target starts
 * the clock, and timer ticks then move the shown alpha up to it; a lower target applies directly.
 * UpdateLayer compares the current values with those of its previous call to decide what to
 * redraw, so the caller must carry out each result it returns.
 */
#include "core/strip_layer.h"

#include <cmath>

namespace core {

int FadeAlpha(std::uint32_t now, std::uint32_t start, std::int32_t delay, std::int32_t duration) {
    // A negative duration only comes from a damaged settings file; it would
    // never finish the fade, so it shows the strip at once like 0 does.
    if (duration <= 0) {
        return 255;
    }
    // Tick counts wrap; the difference read as signed stays right across the wrap.
    const auto elapsed = static_cast<std::int32_t>(now - start - static_cast<std::uint32_t>(delay));
    // With delay 300 and duration 300, a tick 450 ms after the start gives 150 / 300 * 255 =
    // 127.5, rounded to 128.
    const double a = std::nearbyint(static_cast<double>(elapsed) / duration * 255.0);
    if (a < 0) {
        return 0;
    }
    return a > 255 ? 256 : static_cast<int>(a);  // anything above 255 only means "done"
}

int AppearAlpha(std::uint32_t now, std::uint32_t start, std::int32_t delay) {
    // Signed for the wrap: start 100 ms before it, now 100 ms after it and delay 300 give -100,
    // still waiting.
    const auto elapsed = static_cast<std::int32_t>(now - start - static_cast<std::uint32_t>(delay));
    return elapsed < 0 ? 0 : 256;
}

bool StripLayer::WriteAlpha(std::uint8_t value, std::uint32_t now) {
    // An unchanged value must not restart the clock of a running fade.
    if (value == fAlpha) {
        return false;
    }
    fAlpha = value;
    fStartTime = now;
    fTimerEnabled = fAlpha > fAlphaInternal;
    if (fAlpha < fAlphaInternal) {
        fAlphaInternal = fAlpha;  // a drop applies at once, without a fade
        return true;
    }
    return false;
}

bool StripLayer::WriteShadowColor(std::uint32_t color) {
    if (color == fShadowColor) {
        return false;
    }
    fShadowColor = color;
    return true;
}

bool StripLayer::TimerTick(std::uint32_t now) {
    // Without a bitmap the timer stays enabled, so the fade waits for the first UpdateLayer.
    if (!fTimerEnabled || !HasBitmap()) {
        return false;
    }
    const int a = fLook.FadeIn ? FadeAlpha(now, fStartTime, fLook.ShowDelay, fLook.ShowDuration)
                               : AppearAlpha(now, fStartTime, fLook.ShowDelay);
    // The ramp heads for 255 whatever the target, so a lower target is met sooner: 75 after about
    // 88 of 300 ms.
    if (a >= fAlpha) {
        fAlphaInternal = fAlpha;
        fTimerEnabled = false;
    } else {
        fAlphaInternal = static_cast<std::uint8_t>(a);
    }
    return true;
}

bool StripLayer::WriteShape(const StripShape& shape) {
    if (shape == fShape) {
        return false;
    }
    fShape = shape;
    return HasBitmap() && shape.Width == fBitmapWidth && shape.Height == fBitmapHeight;
}

LayerRedraw StripLayer::UpdateLayer(int window_width, int window_height) {
    LayerRedraw redraw;
    // Nothing is recorded for an empty window, so pending changes wait for the next call.
    if (window_width <= 0 || window_height <= 0) {
        return redraw;
    }
    // Read before the new size is stored, since HasBitmap looks at the stored width.
    redraw.FirstPush = !HasBitmap();
    bool regenerated = false;
    if (fBitmapWidth != window_width || fBitmapHeight != window_height) {
        fBitmapWidth = window_width;
        fBitmapHeight = window_height;
        redraw.Resize = true;
        regenerated = true;
    }
    if (regenerated || fShadowColorBefore != fShadowColor || fShapeBefore != fShape) {
        redraw.Generate = true;
        regenerated = true;
    }
    redraw.Push = regenerated || fAlphaBefore != fAlphaInternal;
    redraw.Color = fShadowColor;
    redraw.ConstantAlpha = fAlphaInternal;
    fShadowColorBefore = fShadowColor;
    fShapeBefore = fShape;
    fAlphaBefore = fAlphaInternal;
    return redraw;
}

}  // namespace core
