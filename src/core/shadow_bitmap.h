#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/shadow_kind.h"
#include "core/strip_shape.h"

namespace core {

// W x H 32-bit pixels (ARGB: alpha in bits 24-31, red 16-23, green 8-15,
// blue 0-7), addressed top row first whatever the memory order: top points at
// the first pixel of the top row, step is the distance in pixels from one row
// to the row below it. A top-down buffer has step = +width, a bottom-up one (a
// Windows DIB section with a positive height) step = -width, so the engine can
// hand its DIB to the generators without a copy. |step| must be at least width.
class PixelView {
public:
    PixelView() = default;
    PixelView(std::uint32_t* top, int width, int height, std::ptrdiff_t step)
        : fTop(top), fWidth(width), fHeight(height), fStep(step) {}

    // memory is the first pixel in memory: the top row's for a top-down buffer,
    // the bottom row's for a bottom-up one.
    static PixelView TopDown(std::uint32_t* memory, int width, int height) {
        return PixelView(memory, width, height, width);
    }
    static PixelView BottomUp(std::uint32_t* memory, int width, int height);

    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    std::ptrdiff_t Step() const { return fStep; }
    bool Empty() const { return fTop == nullptr || fWidth <= 0 || fHeight <= 0; }

    std::uint32_t* Row(int y) const { return fTop + static_cast<std::ptrdiff_t>(y) * fStep; }
    std::uint32_t& Pixel(int x, int y) const { return Row(y)[x]; }

    // The same pixels seen upside down.
    PixelView FlippedVertically() const;

private:
    std::uint32_t* fTop = nullptr;
    int fWidth = 0;
    int fHeight = 0;
    std::ptrdiff_t fStep = 0;
};

// An owning top-down pixel buffer, for previews and tests.
class Bitmap {
public:
    Bitmap() = default;
    // A negative size counts as 0.
    Bitmap(int width, int height, std::uint32_t value = 0);

    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    PixelView View() { return PixelView::TopDown(fPixels.data(), fWidth, fHeight); }
    std::uint32_t Pixel(int x, int y) const {
        return fPixels[static_cast<std::size_t>(y) * fWidth + x];
    }
    std::span<const std::uint32_t> Row(int y) const {
        return std::span<const std::uint32_t>(fPixels).subspan(static_cast<std::size_t>(y) * fWidth,
                                                               fWidth);
    }
    std::span<const std::uint32_t> Pixels() const { return fPixels; }

private:
    int fWidth = 0;
    int fHeight = 0;
    std::vector<std::uint32_t> fPixels;
};

// The premultiplied pixel of an ARGB colour: each of red, green and blue scaled
// by alpha / 255 and rounded to nearest, ties to even.
std::uint32_t PremultiplyColor(std::uint32_t argb);

void FillBitmap(PixelView bitmap, std::uint32_t value);

// Strip generators. They overwrite every pixel of the bitmap with the colour,
// premultiplied, at an opacity that falls off away from the target window: a
// top strip lies above the window (its bottom row touches it) and is one strip
// depth longer than the window at each end, where the fall-off follows the
// distance from the window's corner; bottom, left and right likewise.
//
// A top or bottom strip narrower than twice its depth has no straight part
// and its two end squares overlap: column x shows the pixel of the nearer end
// square, which is the left square's pixel in column min(x, width - 1 - x).
void DrawTopLinear(PixelView bitmap, std::uint32_t color);
void DrawBottomLinear(PixelView bitmap, std::uint32_t color);
void DrawLeftLinear(PixelView bitmap, std::uint32_t color);
void DrawRightLinear(PixelView bitmap, std::uint32_t color);

// r is the steepness of the S (r and 1/r give the same curve). When r is NaN,
// zero or negative, or so close to 1 that the curve cannot be normalised in
// double precision (r = 1 included), the linear fall-off is drawn, which is
// the curve's limit as r approaches 1. r = +infinity draws the limit the other
// way: a step, full opacity up to the middle of the depth, half on it, none
// beyond.
void DrawTopSigmoid(PixelView bitmap, std::uint32_t color, double r);
void DrawBottomSigmoid(PixelView bitmap, std::uint32_t color, double r);
void DrawLeftSigmoid(PixelView bitmap, std::uint32_t color, double r);
void DrawRightSigmoid(PixelView bitmap, std::uint32_t color, double r);

// The preview ramps: a right strip's fall-off along each row, in straight
// alpha: the colour's own red, green and blue, the computed alpha.
void DrawRampLinear(PixelView bitmap, std::uint32_t color);
void DrawRampSigmoid(PixelView bitmap, std::uint32_t color, double r);

// The steepness r of the sigmoid fall-off: 1.1 to the power of the setting,
// worked out in long double. Strips and the settings page's sample share it,
// so the sample shows the strips' curve.
double SigmoidR(std::int32_t sigmoid);

// Draws a strip of the given side in the given mode (solid: the premultiplied
// colour everywhere). No mode (a settings file that names none the program
// offers) makes the bitmap fully transparent (every pixel 0), so a strip never
// shows stale or uninitialised pixels.
void GenerateStrip(PixelView bitmap, StripSide side, std::optional<ShadowMode> mode, std::uint32_t color,
                   double sigmoid_r);
// The same for the part of a whole strip that the shape describes: the bitmap
// shows those pixels of the whole strip. The fall-off is that of the distance
// from a rounded rectangle of the shape's radius; the corners of top and
// bottom strips are drawn whole, the part under the rounded silhouette left
// transparent, and solid strips are solid up to that silhouette. A shape that
// does not fit the bitmap (another size) draws the bitmap as a whole strip.
void GenerateStrip(PixelView bitmap, StripSide side, std::optional<ShadowMode> mode, std::uint32_t color,
                   double sigmoid_r, const StripShape& shape);

}  // namespace core
