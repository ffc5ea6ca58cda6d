#pragma once

#include <cstdint>

#include "core/shadow_bitmap.h"
#include "core/shadow_page.h"

namespace core {

// The samples on the shadow page: the right-hand shadow of a window, a piece
// of the window at the left and the shadow falling over a background.
inline constexpr int kSampleWidth = 80;
inline constexpr int kSampleHeight = 51;
inline constexpr int kSampleWindowWidth = 10;
inline constexpr std::uint32_t kSampleWindowColor = 0xFFEBEBEB;
inline constexpr std::uint32_t kSampleFrameColor = 0xFF000000;

// Takes every pixel as straight alpha over the colour c (whose own alpha is
// ignored): each of red, green, blue becomes x * pixel + (1 - x) * c with
// x = the pixel's alpha / 255, rounded to nearest, ties to even; alpha 255.
void BlendOverColor(PixelView bitmap, std::uint32_t color);

// Sets the top and bottom rows and the first and last pixel of every row
// between them to the value: a one-pixel border.
void DrawFrame(PixelView bitmap, std::uint32_t value);

// Both samples, each kSampleWidth x kSampleHeight, straight alpha.
struct ShadowSamples {
    Bitmap Sample;   // inactive windows: ShadowColor
    Bitmap SampleF;  // the active window: ShadowColorF
};

// Draws both samples from the page's values, the sample background and the
// desktop window manager's colour (ARGB; 0 when it cannot be read). The
// shadow is a ShadowSize-wide ramp starting InnerShift pixels inside the
// window piece, moved right by ShadowOffsetX (left when negative), the
// silhouette between the piece and the ramp at full strength; the active window piece is the manager's colour, at its
// own alpha, over light grey. Values outside the page's ranges are taken as its controls would hold them
// (ClampPageValues); with a mode the page does not offer, the shadow area shows the plain background.
ShadowSamples DrawSample(const ShadowPageValues& values, std::uint32_t sample_back_color,
                         std::uint32_t dwm_color);

}  // namespace core
