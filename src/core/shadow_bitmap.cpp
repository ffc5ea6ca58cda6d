#include "core/shadow_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace core {

PixelView PixelView::BottomUp(std::uint32_t* memory, int width, int height) {
    const std::ptrdiff_t last = height > 0 ? static_cast<std::ptrdiff_t>(height - 1) * width : 0;
    return PixelView(memory + last, width, height, -static_cast<std::ptrdiff_t>(width));
}

PixelView PixelView::FlippedVertically() const {
    if (fHeight <= 0) {
        return *this;
    }
    return PixelView(Row(fHeight - 1), fWidth, fHeight, -fStep);
}

Bitmap::Bitmap(int width, int height, std::uint32_t value)
    : fWidth(std::max(width, 0)),
      fHeight(std::max(height, 0)),
      fPixels(static_cast<std::size_t>(fWidth) * fHeight, value) {}

namespace {

// Rows end to end without gaps, in either order: the pixels then form one
// block of memory that can be filled or copied in one go.
bool IsContiguous(const PixelView& bitmap) {
    return std::abs(bitmap.Step()) == bitmap.Width();
}

// The lowest address of a contiguous view.
std::uint32_t* BlockStart(const PixelView& bitmap) {
    return bitmap.Step() >= 0 ? bitmap.Row(0) : bitmap.Row(bitmap.Height() - 1);
}

std::size_t PixelCount(const PixelView& bitmap) {
    return static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
}

// Nearest, ties to even, as every conversion to a channel must round (the
// default rounding mode, which nothing here changes). On SSE2 that is one
// cvtsd2si; nearbyint and lrint are library calls there (math errno, no
// SSE4.1), and nearbyint also saves and restores the floating-point
// environment: four per pixel were most of the cost of the end squares.
inline std::uint32_t Round(double v) {
#if defined(__SSE2__)
    return static_cast<std::uint32_t>(_mm_cvtsd_si32(_mm_set_sd(v)));
#else
    return static_cast<std::uint32_t>(std::nearbyint(v));
#endif
}

struct Channels {
    explicit Channels(std::uint32_t argb)
        : A((argb >> 24) & 0xFF), R((argb >> 16) & 0xFF), G((argb >> 8) & 0xFF), B(argb & 0xFF) {}
    double A;
    double R;
    double G;
    double B;
};

// The channels are scaled by the unrounded alpha, so a half-transparent pixel
// keeps the colour's proportions better than the alpha byte would allow.
inline std::uint32_t PremultipliedPixel(double alpha, const Channels& c) {
    alpha = alpha > 0 ? std::min(alpha, 255.0) : 0.0;  // NaN too, though none comes
    const double f = alpha / 255;
    return Round(alpha) << 24 | Round(c.R * f) << 16 | Round(c.G * f) << 8 | Round(c.B * f);
}

// PremultipliedPixel for each opacity of a run of end-square pixels.
void ToPremultipliedPixels(std::span<const double> alphas, const Channels& c, std::uint32_t* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two at a time, as in ToDepthFractions. max_pd turns NaN into 0 as the
    // scalar version does; cvtpd_epi32 rounds like Round.
    const __m128d zero = _mm_setzero_pd();
    const __m128d full = _mm_set1_pd(255.0);
    const __m128d red = _mm_set1_pd(c.R);
    const __m128d green = _mm_set1_pd(c.G);
    const __m128d blue = _mm_set1_pd(c.B);
    for (; i + 2 <= alphas.size(); i += 2) {
        const __m128d alpha = _mm_min_pd(_mm_max_pd(_mm_loadu_pd(alphas.data() + i), zero), full);
        const __m128d f = _mm_div_pd(alpha, full);
        const __m128i a = _mm_slli_epi32(_mm_cvtpd_epi32(alpha), 24);
        const __m128i r = _mm_slli_epi32(_mm_cvtpd_epi32(_mm_mul_pd(red, f)), 16);
        const __m128i g = _mm_slli_epi32(_mm_cvtpd_epi32(_mm_mul_pd(green, f)), 8);
        const __m128i b = _mm_cvtpd_epi32(_mm_mul_pd(blue, f));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_or_si128(a, r), _mm_or_si128(g, b)));
    }
#endif
    for (; i < alphas.size(); ++i) {
        out[i] = PremultipliedPixel(alphas[i], c);
    }
}

std::uint32_t StraightPixel(double alpha, std::uint32_t color) {
    const double a = alpha > 0 ? std::min(alpha, 255.0) : 0.0;
    return Round(a) << 24 | (color & 0x00FFFFFF);
}

// The opacity as a function of the distance d from the window's edge, for a
// strip depth D and colour alpha A. Straight parts are indexed by k = D - d,
// the number of steps in from the outer edge (0 .. D - 1); end squares by
// v = 1 - d/D with v > 0.
class FallOff {
public:
    static FallOff Linear(int depth, double a) { return FallOff(depth, a); }

    static FallOff Sigmoid(int depth, double a, double r) {
        FallOff f(depth, a);
        if (!(r > 0)) {
            return f;  // no steepness to speak of: NaN, zero, negative
        }
        const double lower = 1 / (1 + std::pow(r, 1.0));
        const double upper = 1 / (1 + std::pow(r, -1.0));
        const double span = upper - lower;
        // Near r = 1 the span vanishes (r = 1 divides by zero) and the curve
        // tends to the linear fall-off, which is drawn instead. r < 1 gives a
        // negative span and the same curve as 1/r; r = +inf gives span 1 and a
        // step, both handled by the formula itself.
        if (!std::isfinite(span) || std::abs(span) < 1e-6) {
            return f;
        }
        f.fSigmoid = true;
        f.fR = r;
        f.fLower = lower;
        f.fSpan = span;
        return f;
    }

    double Straight(int k) const {
        if (fSigmoid) {
            const double half = fDepth / 2;
            return FromT((half - k) / half);
        }
        return fA / fDepth * k;
    }

    // Turns each v = 1 - d/D of an end-square row into its opacity. The
    // caller passes only v > 0 (d < D); the others would come out <= 0.
    void Corners(std::span<double> values, std::span<double> scratch) const {
        if (!fSigmoid) {
            for (double& v : values) {
                v *= fA;
            }
            return;
        }
        const double half = fDepth / 2;
        const std::size_t n = values.size();
        for (std::size_t i = 0; i < n; ++i) {
            scratch[i] = (half - fDepth * values[i]) / half;
        }
        for (std::size_t i = 0; i < n; ++i) {
            scratch[i] = std::pow(fR, scratch[i]);
        }
        // FromPower without its clamp, so that the loop vectorises: what
        // lies a hair outside 0..A here is clamped by ToPremultipliedPixels.
        const double a = fA;
        const double lower = fLower;
        const double span = fSpan;
        for (std::size_t i = 0; i < n; ++i) {
            values[i] = a * ((1 / (1 + scratch[i]) - lower) / span);
        }
    }

private:
    FallOff(int depth, double a) : fDepth(depth), fA(a) {}

    double FromT(double t) const { return FromPower(std::pow(fR, t)); }

    // The opacity from r^t.
    double FromPower(double power) const {
        const double s = (1 / (1 + power) - fLower) / fSpan;
        // Rounding in pow can leave s a hair outside 0..1 near the ends, and a
        // huge r overflows r^t to infinity: keep the opacity in 0..A.
        return fA * std::clamp(s, 0.0, 1.0);
    }

    double fDepth;
    double fA;
    bool fSigmoid = false;
    double fR = 1;
    double fLower = 0;
    double fSpan = 1;
};

// Copies the top row into every other row. All rows are equal, so for a block
// of memory the order does not matter: the first row in memory is doubled
// until the block is full, a few large copies instead of one per row.
void ReplicateRow(PixelView bitmap, const std::uint32_t* row) {
    const std::size_t width = static_cast<std::size_t>(bitmap.Width());
    if (!IsContiguous(bitmap)) {
        for (int y = 0; y < bitmap.Height(); ++y) {
            if (bitmap.Row(y) != row) {
                std::memcpy(bitmap.Row(y), row, width * sizeof(std::uint32_t));
            }
        }
        return;
    }
    std::uint32_t* block = BlockStart(bitmap);
    const std::size_t total = PixelCount(bitmap);
    if (block != row) {
        std::memcpy(block, row, width * sizeof(std::uint32_t));
    }
    for (std::size_t done = width; done < total;) {
        const std::size_t n = std::min(done, total - done);
        std::memcpy(block + done, block, n * sizeof(std::uint32_t));
        done += n;
    }
}

// Left, right and ramp strips: every row is the same, a function of the
// column only, so one row is computed and copied.
template <class PixelOf>
void DrawRows(PixelView bitmap, bool mirrored, PixelOf pixel_of) {
    if (bitmap.Empty()) {
        return;
    }
    const int w = bitmap.Width();
    // Computed straight into the first row in memory, where ReplicateRow
    // starts its copies.
    std::uint32_t* row = IsContiguous(bitmap) ? BlockStart(bitmap) : bitmap.Row(0);
    for (int x = 0; x < w; ++x) {
        row[x] = pixel_of(mirrored ? w - 1 - x : x);
    }
    ReplicateRow(bitmap, row);
}

void DrawSide(PixelView bitmap, std::uint32_t color, const FallOff& falloff, bool mirrored) {
    const Channels c(color);
    DrawRows(bitmap, mirrored, [&](int k) { return PremultipliedPixel(falloff.Straight(k), c); });
}

void DrawRamp(PixelView bitmap, std::uint32_t color, const FallOff& falloff) {
    DrawRows(bitmap, true, [&](int k) { return StraightPixel(falloff.Straight(k), color); });
}

// Turns squared distances n from the corner into v = 1 - d/D.
void ToDepthFractions(std::span<double> values, double depth) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two at a time: the square root is the slowest step, and the compiler
    // will not vectorise std::sqrt because of errno. The same correctly
    // rounded operations, so the same results as the loop below.
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d d = _mm_set1_pd(depth);
    for (; i + 2 <= values.size(); i += 2) {
        const __m128d n = _mm_loadu_pd(values.data() + i);
        _mm_storeu_pd(values.data() + i, _mm_sub_pd(one, _mm_div_pd(_mm_sqrt_pd(n), d)));
    }
#endif
    for (; i < values.size(); ++i) {
        values[i] = 1 - std::sqrt(values[i]) / depth;
    }
}

// A top strip; the bottom strip is the same drawn into the flipped view.
void DrawTop(PixelView bitmap, std::uint32_t color, const FallOff& falloff) {
    if (bitmap.Empty()) {
        return;
    }
    const Channels c(color);
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    const double depth = h;
    // Columns taken from the left end square and, mirrored, at the right end.
    // When w < 2h the squares would overlap; each column then shows the
    // nearer square and the straight part is empty.
    const int left = std::min(h, w - w / 2);
    const int right = std::min(h, w / 2);
    const int middle = w - left - right;
    const auto squared = [h](int x, int y) {
        const std::int64_t dx = h - x;
        const std::int64_t dy = h - y;
        return dx * dx + dy * dy;
    };
    const std::int64_t limit = static_cast<std::int64_t>(h) * h;
    // A pixel depends only on its squared distance n to the corner: the
    // square is symmetric about its diagonal, and the same n turns up
    // elsewhere too (50 = 1 + 7^2 = 5^2 + 5^2, 65 = 1 + 8^2 = 4^2 + 7^2). A
    // table by n computes each once, which spares well over half the powers.
    // It has D^2 entries, fewer than the pixels of any strip at least as long
    // as it is deep; a stub narrower than that goes without. kUnknown is no
    // premultiplied pixel (zero alpha, non-zero colour).
    constexpr std::uint32_t kUnknown = 0x00FFFFFF;
    std::vector<std::uint32_t> known;
    if (limit <= static_cast<std::int64_t>(w) * h) {
        known.assign(static_cast<std::size_t>(limit), kUnknown);
    }
    std::vector<double> values(static_cast<std::size_t>(left));
    std::vector<double> scratch(static_cast<std::size_t>(left));
    std::vector<int> columns(static_cast<std::size_t>(left));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(left));
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = bitmap.Row(y);
        // Pixels at least one depth from the corner are transparent, a
        // fifth of the square: found with whole numbers, no square root.
        int inside = 0;
        for (; inside < left && squared(inside, y) >= limit; ++inside) {
            row[inside] = 0;
        }
        // The pixels still to compute, listed without branches: whether a
        // pixel is known is as good as random.
        std::size_t count = 0;
        for (int x = inside; x < left; ++x) {
            const std::int64_t n = squared(x, y);
            const std::uint32_t pixel =
                known.empty() ? kUnknown : known[static_cast<std::size_t>(n)];
            row[x] = pixel;
            columns[count] = x;
            values[count] = static_cast<double>(n);
            count += pixel == kUnknown ? 1 : 0;
        }
        // Those a row at a time rather than a pixel at a time, so that the
        // square roots, divisions and powers of neighbouring pixels overlap.
        const std::span<double> v = std::span(values).first(count);
        ToDepthFractions(v, depth);
        falloff.Corners(v, scratch);
        ToPremultipliedPixels(v, c, pixels.data());
        for (std::size_t i = 0; i < count; ++i) {
            const int x = columns[i];
            row[x] = pixels[i];
            if (!known.empty()) {
                known[static_cast<std::size_t>(squared(x, y))] = pixels[i];
            }
        }
        if (middle > 0) {
            std::fill_n(row + left, middle, PremultipliedPixel(falloff.Straight(y), c));
        }
        std::reverse_copy(row, row + right, row + left + middle);
    }
}

}  // namespace

std::uint32_t PremultiplyColor(std::uint32_t argb) {
    const Channels c(argb);
    const double f = c.A / 255;
    return (argb & 0xFF000000) | Round(c.R * f) << 16 | Round(c.G * f) << 8 | Round(c.B * f);
}

void FillBitmap(PixelView bitmap, std::uint32_t value) {
    if (bitmap.Empty()) {
        return;
    }
    if (IsContiguous(bitmap)) {
        std::fill_n(BlockStart(bitmap), PixelCount(bitmap), value);
        return;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::fill_n(bitmap.Row(y), bitmap.Width(), value);
    }
}

void DrawTopLinear(PixelView bitmap, std::uint32_t color) {
    DrawTop(bitmap, color, FallOff::Linear(bitmap.Height(), Channels(color).A));
}

void DrawBottomLinear(PixelView bitmap, std::uint32_t color) {
    DrawTopLinear(bitmap.FlippedVertically(), color);
}

void DrawLeftLinear(PixelView bitmap, std::uint32_t color) {
    DrawSide(bitmap, color, FallOff::Linear(bitmap.Width(), Channels(color).A), false);
}

void DrawRightLinear(PixelView bitmap, std::uint32_t color) {
    DrawSide(bitmap, color, FallOff::Linear(bitmap.Width(), Channels(color).A), true);
}

void DrawTopSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawTop(bitmap, color, FallOff::Sigmoid(bitmap.Height(), Channels(color).A, r));
}

void DrawBottomSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawTopSigmoid(bitmap.FlippedVertically(), color, r);
}

void DrawLeftSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawSide(bitmap, color, FallOff::Sigmoid(bitmap.Width(), Channels(color).A, r), false);
}

void DrawRightSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawSide(bitmap, color, FallOff::Sigmoid(bitmap.Width(), Channels(color).A, r), true);
}

void DrawRampLinear(PixelView bitmap, std::uint32_t color) {
    DrawRamp(bitmap, color, FallOff::Linear(bitmap.Width(), Channels(color).A));
}

void DrawRampSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawRamp(bitmap, color, FallOff::Sigmoid(bitmap.Width(), Channels(color).A, r));
}

void GenerateStrip(PixelView bitmap, StripSide side, std::optional<ShadowMode> mode, std::uint32_t color,
                   double sigmoid_r) {
    using Linear = void (*)(PixelView, std::uint32_t);
    using Sigmoid = void (*)(PixelView, std::uint32_t, double);
    static constexpr Linear kLinear[] = {DrawTopLinear, DrawBottomLinear, DrawLeftLinear,
                                         DrawRightLinear};
    static constexpr Sigmoid kSigmoid[] = {DrawTopSigmoid, DrawBottomSigmoid, DrawLeftSigmoid,
                                           DrawRightSigmoid};
    const std::size_t slot = SlotOf(side);
    // A side cast from a stray number has no generator either.
    if (!mode || slot >= kStripSides.size()) {
        FillBitmap(bitmap, 0);
        return;
    }
    switch (*mode) {
        case ShadowMode::Solid:
            FillBitmap(bitmap, PremultiplyColor(color));
            return;
        case ShadowMode::Linear:
            kLinear[slot](bitmap, color);
            return;
        case ShadowMode::Sigmoid:
            kSigmoid[slot](bitmap, color, sigmoid_r);
            return;
    }
    FillBitmap(bitmap, 0);
}

double SigmoidR(std::int32_t sigmoid) { return static_cast<double>(std::pow(1.1L, sigmoid)); }

}  // namespace core
