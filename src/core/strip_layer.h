#pragma once

#include <cstdint>

#include "core/desktop.h"

namespace core {

// What a redraw of a strip must do, decided by StripLayer::UpdateLayer.
struct LayerRedraw {
    bool FirstPush = false;     // no bitmap existed: create it, make sure the window is layered
    bool Resize = false;        // give the bitmap the window's size
    bool Generate = false;      // draw the pixels anew with Color
    bool Push = false;          // hand the bitmap to the screen with ConstantAlpha
    std::uint32_t Color = 0;
    std::uint8_t ConstantAlpha = 0;
};

// The fade-in and the redraw decisions of one shadow strip; the window and
// its bitmap live in the platform layer, the clock is given by the caller
// (millisecond ticks that wrap at 2^32). A redraw generates only when size or
// colour changed and pushes only when pixels or the constant alpha changed.
class StripLayer {
public:
    explicit StripLayer(const StripLook& look) : fLook(look) {}

    const StripLook& Look() const { return fLook; }
    void SetLook(const StripLook& look) { fLook = look; }
    // What the bitmap shows of the whole strip; Generate uses it.
    const StripShape& Shape() const { return fShape; }
    std::uint8_t Alpha() const { return fAlpha; }
    std::uint8_t AlphaInternal() const { return fAlphaInternal; }
    std::uint32_t ShadowColor() const { return fShadowColor; }
    bool TimerEnabled() const { return fTimerEnabled; }
    bool HasBitmap() const { return fBitmapWidth > 0; }

    // Each returns true when the strip must redraw (call UpdateLayer).
    bool WriteAlpha(std::uint8_t value, std::uint32_t now);
    bool WriteShadowColor(std::uint32_t color);
    bool TimerTick(std::uint32_t now);
    // A new shape is drawn by the next redraw. Only when the window keeps its
    // size (a cut strip that moved along a monitor's edge) must the strip
    // redraw at once: otherwise the resize that follows redraws it.
    bool WriteShape(const StripShape& shape);

    // The redraw for a window of this size; records what it did.
    LayerRedraw UpdateLayer(int window_width, int window_height);

private:
    StripLook fLook;
    std::uint8_t fAlpha = 0;
    std::uint8_t fAlphaInternal = 0;
    std::uint8_t fAlphaBefore = 0;
    std::uint32_t fStartTime = 0;
    std::uint32_t fShadowColor = 0;
    std::uint32_t fShadowColorBefore = 0;
    StripShape fShape;
    StripShape fShapeBefore;  // the shape of the last generation
    int fBitmapWidth = 0;
    int fBitmapHeight = 0;
    bool fTimerEnabled = true;  // runs from creation until the first fade is done
};

// The fade's constant alpha `elapsed_since_start` ms after the last rise of
// Alpha: 0 during the delay, then 255 per `duration` ms (nearest, ties to even).
int FadeAlpha(std::uint32_t now, std::uint32_t start, std::int32_t delay, std::int32_t duration);
// Without the fade (the system's animations are off): 0 during the delay,
// full (above 255, "done") from its end on.
int AppearAlpha(std::uint32_t now, std::uint32_t start, std::int32_t delay);

}  // namespace core
