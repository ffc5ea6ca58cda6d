#include "core/shadow_sample.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/shadow_kind.h"

namespace core {

namespace {

std::uint32_t Channel(std::uint32_t color, int shift) {
    return color >> shift & 0xFF;
}

// x * p + (1 - x) * c, nearest, ties to even (the default rounding mode).
std::uint32_t Mix(double x, std::uint32_t p, std::uint32_t c) {
    const double v = std::nearbyint(x * p + (1 - x) * c);
    return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0));
}

// Copies source into target with its top-left pixel at (left, 0), leaving out
// whatever falls outside target.
void CopyInto(PixelView target, const Bitmap& source, std::int64_t left) {
    const std::int64_t from = std::max<std::int64_t>(0, -left);
    const std::int64_t to = std::min<std::int64_t>(source.Width(), target.Width() - left);
    const int rows = std::min(source.Height(), target.Height());
    for (int y = 0; y < rows; ++y) {
        const auto row = source.Row(y);
        for (std::int64_t x = from; x < to; ++x) {
            target.Pixel(static_cast<int>(left + x), y) = row[static_cast<std::size_t>(x)];
        }
    }
}

// The shadow as it falls over the background: fully opaque, ShadowSize wide.
Bitmap ShadowRamp(const ShadowPageValues& values, std::uint32_t color, std::uint32_t back_color) {
    // Starts out transparent: a mode without a ramp leaves the plain background.
    Bitmap ramp(values.ShadowSize, kSampleHeight, 0);
    if (const std::optional<ShadowMode> mode = ShadowModeFromSetting(values.ShadowMode)) {
        switch (*mode) {
            case ShadowMode::Solid:
                FillBitmap(ramp.View(), color);
                break;
            case ShadowMode::Linear:
                DrawRampLinear(ramp.View(), color);
                break;
            case ShadowMode::Sigmoid:
                DrawRampSigmoid(ramp.View(), color, SigmoidR(values.Sigmoid));
                break;
        }
    }
    BlendOverColor(ramp.View(), back_color);
    return ramp;
}

Bitmap DrawOne(const ShadowPageValues& values, std::uint32_t shadow_color, std::uint32_t back_color,
               const Bitmap& window_piece) {
    Bitmap sample(kSampleWidth, kSampleHeight, back_color);
    // The shadow starts under the window piece, as the real strips do, moved
    // with the offset across: what of the silhouette then lies beside the
    // piece shows at full strength.
    const std::int64_t left = std::int64_t{kSampleWindowWidth} - values.InnerShift + values.ShadowOffsetX;
    CopyInto(sample.View(), ShadowRamp(values, shadow_color, back_color), left);
    if (ShadowModeFromSetting(values.ShadowMode) && left > kSampleWindowWidth) {
        Bitmap inside(static_cast<int>(left - kSampleWindowWidth), kSampleHeight, shadow_color);
        BlendOverColor(inside.View(), back_color);
        CopyInto(sample.View(), inside, kSampleWindowWidth);
    }
    CopyInto(sample.View(), window_piece, 0);
    DrawFrame(sample.View(), kSampleFrameColor);
    return sample;
}

}  // namespace

void BlendOverColor(PixelView bitmap, std::uint32_t color) {
    if (bitmap.Empty()) {
        return;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::uint32_t* row = bitmap.Row(y);
        for (int i = 0; i < bitmap.Width(); ++i) {
            const std::uint32_t p = row[i];
            const double x = Channel(p, 24) / 255.0;
            row[i] = 0xFF000000 | Mix(x, Channel(p, 16), Channel(color, 16)) << 16 |
                     Mix(x, Channel(p, 8), Channel(color, 8)) << 8 |
                     Mix(x, Channel(p, 0), Channel(color, 0));
        }
    }
}

void DrawFrame(PixelView bitmap, std::uint32_t value) {
    if (bitmap.Empty()) {
        return;
    }
    const int last_row = bitmap.Height() - 1;
    const int last_column = bitmap.Width() - 1;
    std::fill_n(bitmap.Row(0), bitmap.Width(), value);
    std::fill_n(bitmap.Row(last_row), bitmap.Width(), value);
    for (int y = 1; y < last_row; ++y) {
        bitmap.Pixel(0, y) = value;
        bitmap.Pixel(last_column, y) = value;
    }
}

ShadowSamples DrawSample(const ShadowPageValues& page_values, std::uint32_t sample_back_color,
                         std::uint32_t dwm_color) {
    // The controls keep the values within their ranges; a caller's stray value
    // must not make the ramp huge.
    const ShadowPageValues values = ClampPageValues(page_values);
    const Bitmap window_piece(kSampleWindowWidth, kSampleHeight, kSampleWindowColor);
    // The active window piece shows the desktop's accent colour at its own
    // alpha over the same grey.
    Bitmap window_piece_f(kSampleWindowWidth, kSampleHeight, dwm_color);
    BlendOverColor(window_piece_f.View(), kSampleWindowColor);
    return ShadowSamples{
        DrawOne(values, values.ShadowColor, sample_back_color, window_piece),
        DrawOne(values, values.ShadowColorF, sample_back_color, window_piece_f),
    };
}

}  // namespace core
