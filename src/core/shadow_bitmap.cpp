#include "core/shadow_bitmap.h"

#include <algorithm>
#include <bit>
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

// out[i] = in[count - 1 - i]: the right corner square from the left one.
void ReverseCopy(const std::uint32_t* in, std::size_t count, std::uint32_t* out) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + count - 4 - i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi32(block, _MM_SHUFFLE(0, 1, 2, 3)));
    }
#endif
    for (; i < count; ++i) {
        out[i] = in[count - 1 - i];
    }
}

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

// Fills a run of pixels. A strip's straight part starts one corner square
// into the row, rarely on a 16-byte boundary, and unaligned 16-byte stores
// that straddle cache lines cost a third more than the whole fill: the run
// is written up to the boundary one pixel at a time, then in aligned blocks.
void FillRun(std::uint32_t* out, std::size_t count, std::uint32_t value) {
#if defined(__SSE2__)
    std::size_t i = 0;
    for (; i < count && reinterpret_cast<std::uintptr_t>(out + i) % 16 != 0; ++i) {
        out[i] = value;
    }
    const __m128i block = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= count; i += 4) {
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i), block);
    }
    for (; i < count; ++i) {
        out[i] = value;
    }
#else
    std::fill_n(out, count, value);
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

// Whether a pixel's opacity or a channel of it could round differently were
// the opacity off by up to tolerance: it lies that close to a tie between two
// integers (or is no number at all).
bool NearATie(double alpha, const Channels& c, double tolerance) {
    if (!(std::abs(alpha) <= 1e300)) {
        return true;
    }
    const double a = std::clamp(alpha, 0.0, 255.0);
    const double f = a / 255;
    for (const double v : {a, c.R * f, c.G * f, c.B * f}) {
        if (std::abs(v - static_cast<double>(Round(v))) >= 0.5 - tolerance) {
            return true;
        }
    }
    return false;
}

// PremultipliedPixel for each opacity of a run of end-square pixels. With a
// tolerance, the opacities may be off by up to that much: the positions of
// those whose pixel could then differ go to near_ties, for the caller to
// compute again.
void ToPremultipliedPixels(std::span<const double> alphas, const Channels& c, std::uint32_t* out, double tolerance = 0,
                           std::vector<std::size_t>* near_ties = nullptr) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two at a time, as in ToDepthFractions. max_pd turns NaN into 0 as the
    // scalar version does; cvtpd_epi32 rounds like Round. A value lies near
    // a tie when it is at least 0.5 - tolerance from its rounding.
    const __m128d zero = _mm_setzero_pd();
    const __m128d full = _mm_set1_pd(255.0);
    const __m128d red = _mm_set1_pd(c.R);
    const __m128d green = _mm_set1_pd(c.G);
    const __m128d blue = _mm_set1_pd(c.B);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d near = _mm_set1_pd(0.5 - tolerance);
    const auto off_tie = [&](__m128d v, __m128i rounded) {
        return _mm_cmpge_pd(_mm_and_pd(_mm_sub_pd(v, _mm_cvtepi32_pd(rounded)), magnitude), near);
    };
    for (; i + 2 <= alphas.size(); i += 2) {
        const __m128d raw = _mm_loadu_pd(alphas.data() + i);
        const __m128d alpha = _mm_min_pd(_mm_max_pd(raw, zero), full);
        const __m128d f = _mm_div_pd(alpha, full);
        const __m128d rf = _mm_mul_pd(red, f);
        const __m128d gf = _mm_mul_pd(green, f);
        const __m128d bf = _mm_mul_pd(blue, f);
        const __m128i ai = _mm_cvtpd_epi32(alpha);
        const __m128i ri = _mm_cvtpd_epi32(rf);
        const __m128i gi = _mm_cvtpd_epi32(gf);
        const __m128i bi = _mm_cvtpd_epi32(bf);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_or_si128(_mm_slli_epi32(ai, 24), _mm_slli_epi32(ri, 16)),
                                      _mm_or_si128(_mm_slli_epi32(gi, 8), bi)));
        if (near_ties != nullptr) {
            const __m128d tie = _mm_or_pd(
                _mm_or_pd(_mm_or_pd(off_tie(alpha, ai), off_tie(rf, ri)), _mm_or_pd(off_tie(gf, gi), off_tie(bf, bi))),
                _mm_cmpunord_pd(raw, raw));
            if (const int lanes = _mm_movemask_pd(tie); lanes != 0) {
                for (int lane = 0; lane < 2; ++lane) {
                    if ((lanes & (1 << lane)) != 0) {
                        near_ties->push_back(i + static_cast<std::size_t>(lane));
                    }
                }
            }
        }
    }
#endif
    for (; i < alphas.size(); ++i) {
        out[i] = PremultipliedPixel(alphas[i], c);
        if (near_ties != nullptr && NearATie(alphas[i], c, tolerance)) {
            near_ties->push_back(i);
        }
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
        // For the steepness the settings page offers (up to 1.1^100, about
        // 13781) and well beyond, the end squares take r^t from exp(t ln r):
        // see Corners.
        f.fLogR = std::log(r);
        if (std::abs(f.fLogR) <= kMaxFastLogR) {
            // For |t| < 1, exp(t ln r) and pow(r, t) differ relatively by
            // well under 1e-12: t ln r is rounded by under 2e-15, exp and pow
            // by about a unit in the last place each. The opacity
            // A ((1 / (1 + p) - lower) / span) moves by at most
            // A / (4 |span|) times that, 6.4e-11 / |span|, and the operations
            // after the power add a few units in the last place: the
            // tolerance lies fifteen times above both.
            f.fTolerance = 1e-9 / std::abs(span) + 1e-9;
        }
        return f;
    }

    double Straight(int k) const {
        if (fSigmoid) {
            const double half = fDepth / 2;
            return FromT((half - k) / half);
        }
        return fA / fDepth * k;
    }

    // Turns each v = 1 - d/D of the end squares into its opacity, and
    // leaves in scratch the sigmoid's t of each. The caller passes only
    // v > 0 (d < D); the others would come out <= 0.
    //
    // The powers are most of the cost of a deep sigmoid strip, and exp(t ln r)
    // takes a third of pow's time. It can be a unit or two in the last place
    // off, so an opacity may then differ from pow's by far less than
    // Tolerance(): where that could change a rounded channel, the caller
    // takes Exact instead, and every pixel is pow's.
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
        if (fTolerance > 0) {
            for (std::size_t i = 0; i < n; ++i) {
                values[i] = std::exp(scratch[i] * fLogR);
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                values[i] = std::pow(fR, scratch[i]);
            }
        }
        // FromPower without its clamp, so that the loop vectorises: what
        // lies a hair outside 0..A here is clamped by ToPremultipliedPixels.
        const double a = fA;
        const double lower = fLower;
        const double span = fSpan;
        for (std::size_t i = 0; i < n; ++i) {
            values[i] = a * ((1 / (1 + values[i]) - lower) / span);
        }
    }

    // How far Corners' opacities may lie from the exact ones; 0 when they are exact.
    double Tolerance() const { return fTolerance; }
    // The exact opacity of an end-square pixel from its t.
    double Exact(double t) const { return fA * ((1 / (1 + std::pow(fR, t)) - fLower) / fSpan); }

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
    double fLogR = 0;
    double fTolerance = 0;  // none: Corners computes pow's opacities
    // Up to r = 1e6 (and down to 1e-6): |t ln r| stays below 14.
    static constexpr double kMaxFastLogR = 13.8;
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

// Where a bitmap lies in the whole strip it shows part of. Top and bottom
// strips are drawn as top strips: the whole one is whole_width wide and
// depth + radius high, the corner's arc centred `radius` in from its lower
// corners. Side strips are drawn as left strips, whole_width deep.
struct Cut {
    int whole_width = 0;
    int depth = 0;
    int radius = 0;
    int left = 0;  // the bitmap's first column and row in the whole strip
    int top = 0;
};

// The whole strip of a bitmap that shows all of it: the classic strip.
Cut WholeTop(const PixelView& bitmap) {
    return {bitmap.Width(), bitmap.Height(), 0, 0, 0};
}
Cut WholeSide(const PixelView& bitmap) {
    return {bitmap.Width(), bitmap.Width(), 0, 0, 0};
}

// Left, right and ramp strips: every row is the same, a function of the
// column only, so one row is computed and copied. pixel_of takes the number
// of steps in from the whole strip's outer edge.
template <class PixelOf>
void DrawRows(PixelView bitmap, const Cut& cut, bool mirrored, PixelOf pixel_of) {
    if (bitmap.Empty()) {
        return;
    }
    const int w = bitmap.Width();
    // Computed straight into the first row in memory, where ReplicateRow
    // starts its copies.
    std::uint32_t* row = IsContiguous(bitmap) ? BlockStart(bitmap) : bitmap.Row(0);
    for (int x = 0; x < w; ++x) {
        const int column = cut.left + x;
        row[x] = pixel_of(mirrored ? cut.whole_width - 1 - column : column);
    }
    ReplicateRow(bitmap, row);
}

void DrawSide(PixelView bitmap, std::uint32_t color, const FallOff& falloff, const Cut& cut, bool mirrored) {
    const Channels c(color);
    DrawRows(bitmap, cut, mirrored, [&](int k) { return PremultipliedPixel(falloff.Straight(k), c); });
}

void DrawRamp(PixelView bitmap, std::uint32_t color, const FallOff& falloff) {
    DrawRows(bitmap, WholeSide(bitmap), true, [&](int k) { return StraightPixel(falloff.Straight(k), color); });
}

// Turns squared distances n from the corner's arc centre into v = 1 - d/D,
// d being the distance from the arc (sqrt(n) - radius).
void ToDepthFractions(std::span<double> values, double depth, double radius) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two at a time: the square root is the slowest step, and the compiler
    // will not vectorise std::sqrt because of errno. The same correctly
    // rounded operations, so the same results as the loop below.
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d d = _mm_set1_pd(depth);
    const __m128d r = _mm_set1_pd(radius);
    for (; i + 2 <= values.size(); i += 2) {
        const __m128d n = _mm_loadu_pd(values.data() + i);
        _mm_storeu_pd(values.data() + i, _mm_sub_pd(one, _mm_div_pd(_mm_sub_pd(_mm_sqrt_pd(n), r), d)));
    }
#endif
    for (; i < values.size(); ++i) {
        values[i] = 1 - (std::sqrt(values[i]) - radius) / depth;
    }
}

// The pixels of the corner squares of a top strip, by squared distance n from
// the arc's centre (the window's corner when square). They are transparent
// from one depth beyond the arc on (n >= (D + R)^2) and inside it (n <= R^2):
// the strips never draw under the window's silhouette, which a translucent
// window would show.
class CornerPixels {
public:
    CornerPixels(const Cut& cut, const FallOff& falloff, const Channels& c)
        : fEnd(static_cast<std::int64_t>(cut.depth) + cut.radius),
          fLimit(fEnd * fEnd),
          fInner(static_cast<std::int64_t>(cut.radius) * cut.radius),
          fDepth(cut.depth),
          fRadius(cut.radius),
          fFallOff(falloff),
          fChannels(c) {}

    std::int64_t End() const { return fEnd; }

    // A pixel depends only on n: the square is symmetric about its diagonal,
    // and the same n turns up elsewhere too (50 = 1 + 7^2 = 5^2 + 5^2). A
    // table by n computes each once. It covers every n of the square, up to
    // 2 (D + R)^2, and is made only when (D + R)^2 is no more than the
    // pixels of the bitmap (a long strip, not a stub).
    bool MakeTable(std::int64_t first_row, std::int64_t rows, std::int64_t first_column, std::int64_t columns,
                   std::int64_t bitmap_pixels) {
        if (fLimit > bitmap_pixels) {
            return false;
        }
        fTable.assign(static_cast<std::size_t>(2 * fLimit) + 1, 0);
        // Every n of the ring that the part shown needs, marked; the others
        // go to slot 0, which no pixel has (dx and dy are at least 1). The
        // whole square is symmetric about its diagonal: half of it marks
        // every n.
        fMarks.assign(static_cast<std::size_t>(fLimit) + 16, 0);
        const bool whole_square = first_row == 0 && rows == fEnd && first_column == 0 && columns == fEnd;
        for (std::int64_t y = first_row; y < first_row + rows; ++y) {
            const std::int64_t dy = fEnd - y;
            const std::int64_t from = whole_square ? y : first_column;
            std::int64_t dx = fEnd - from;
            std::int64_t n = dx * dx + dy * dy;
            for (std::int64_t x = from; x < first_column + columns; ++x) {
                fMarks[n < fLimit && n > fInner ? static_cast<std::size_t>(n) : 0] = 1;
                n -= 2 * dx - 1;  // dx goes down by one
                --dx;
            }
        }
        fMarks[0] = 0;
        // Listed in order of distance, sixteen marks at a time.
        fRing.clear();
        fRing.reserve(static_cast<std::size_t>(std::max<std::int64_t>(fLimit - fInner, 0)));
        for (std::size_t base = 0; base < static_cast<std::size_t>(fLimit); base += 16) {
            unsigned bits = 0;
#if defined(__SSE2__)
            const __m128i marks = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fMarks.data() + base));
            bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(marks, _mm_setzero_si128())));
#else
            for (unsigned k = 0; k < 16; ++k) {
                bits |= fMarks[base + k] != 0 ? 1u << k : 0u;
            }
#endif
            for (; bits != 0; bits &= bits - 1) {
                fRing.push_back(static_cast<std::int64_t>(base + static_cast<std::size_t>(std::countr_zero(bits))));
            }
        }
        const std::size_t count = fRing.size();
        if (count > 0) {
            Bisect(std::span(fRing).first(count));
        }
        return true;
    }

    // From the table: the pixels of whole-strip columns [from, to) of row
    // y, into out, mirrored (column x showing the square's column
    // width - 1 - x) for the right square.
    void RowFromTable(std::int64_t y, std::int64_t from, std::int64_t to, std::int64_t width, bool mirrored,
                      std::uint32_t* out) {
        if (fColumnSquares.empty()) {
            fColumnSquares.resize(static_cast<std::size_t>(fEnd));
            for (std::int64_t x = 0; x < fEnd; ++x) {
                fColumnSquares[static_cast<std::size_t>(x)] = (fEnd - x) * (fEnd - x);
            }
        }
        const std::int64_t dy = fEnd - y;
        const std::int64_t dy2 = dy * dy;
        const std::uint32_t* table = fTable.data();
        const std::int64_t* squares = fColumnSquares.data();
        if (!mirrored) {
            for (std::int64_t x = from; x < to; ++x) {
                out[x - from] = table[squares[x] + dy2];
            }
        } else {
            for (std::int64_t x = from; x < to; ++x) {
                out[x - from] = table[squares[width - 1 - x] + dy2];
            }
        }
    }

    // Without a table: the pixels of columns [first, first + count) of row y, into out.
    void Row(std::int64_t y, std::int64_t first, std::int64_t count, std::uint32_t* out) {
        const std::int64_t dy = fEnd - y;
        // Each pixel on its own, a row at a time so that the square roots,
        // divisions and powers of neighbours overlap.
        fBatch.clear();
        fSlots.clear();
        for (std::int64_t i = 0; i < count; ++i) {
            const std::int64_t dx = fEnd - (first + i);
            const std::int64_t n = dx * dx + dy * dy;
            out[i] = 0;
            if (n < fLimit && n > fInner) {
                fBatch.push_back(static_cast<double>(n));
                fSlots.push_back(static_cast<std::size_t>(i));
            }
        }
        Compute();
        for (std::size_t k = 0; k < fSlots.size(); ++k) {
            out[fSlots[k]] = fPixels[k];
        }
    }

private:
    // The pixels of every n of the ring (in order of distance) into the
    // table. The opacity falls with the distance, and with it each channel of
    // the premultiplied pixel; every step of its computation keeps that order
    // (neighbouring n lie far more than a rounding error apart). So between
    // two distances whose pixels are equal every pixel is that same pixel,
    // and only the ends of the runs of equal pixels need computing: about
    // half the powers of a deep sigmoid strip, its costliest step.
    //
    // Bisected on a grid: every 32nd n first, then, halving the step, the
    // midpoint of every step whose ends are known and differ. Each level's
    // pixels are computed together, so that their square roots, divisions
    // and powers overlap. What is never computed lies between two equal
    // pixels, and takes the pixel before it.
    void Bisect(std::span<const std::int64_t> ring) {
        constexpr std::uint32_t kUnknown = 0x00FFFFFF;  // no premultiplied pixel (zero alpha, non-zero colour)
        constexpr std::size_t kFirstStep = 32;
        const std::size_t last = ring.size() - 1;
        // By position in the ring while bisecting: neighbours lie together.
        fRingPixels.assign(ring.size(), kUnknown);
        fBatch.reserve(ring.size());
        fSlots.reserve(ring.size());
        const auto wanted = [&](std::size_t i) {
            fBatch.push_back(static_cast<double>(ring[i]));
            fSlots.push_back(i);
        };
        const auto compute = [&] {
            Compute();
            for (std::size_t k = 0; k < fSlots.size(); ++k) {
                fRingPixels[fSlots[k]] = fPixels[k];
            }
        };
        fBatch.clear();
        fSlots.clear();
        for (std::size_t i = 0; i < last; i += kFirstStep) {
            wanted(i);
        }
        wanted(last);
        compute();
        for (std::size_t step = kFirstStep; step > 1; step /= 2) {
            fBatch.clear();
            fSlots.clear();
            for (std::size_t lo = 0; lo + step / 2 < last; lo += step) {
                const std::uint32_t from = fRingPixels[lo];
                const std::uint32_t to = fRingPixels[std::min(lo + step, last)];
                if (from != kUnknown && to != kUnknown && from != to) {
                    wanted(lo + step / 2);
                }
            }
            compute();
        }
        std::uint32_t before = fRingPixels[0];
        for (std::size_t i = 0; i <= last; ++i) {
            const std::uint32_t pixel = fRingPixels[i] == kUnknown ? before : fRingPixels[i];
            fTable[static_cast<std::size_t>(ring[i])] = pixel;
            before = pixel;
        }
    }

    // The pixels of the squared distances in fBatch, into fPixels; fBatch
    // is used up.
    void Compute() {
        fScratch.resize(fBatch.size());
        fPixels.resize(fBatch.size());
        ToDepthFractions(fBatch, fDepth, fRadius);
        fFallOff.Corners(fBatch, fScratch);
        const double tolerance = fFallOff.Tolerance();
        if (tolerance == 0) {
            ToPremultipliedPixels(fBatch, fChannels, fPixels.data());
            return;
        }
        // Pixels that the opacities' tolerance could change are made pow's.
        fNearTies.clear();
        ToPremultipliedPixels(fBatch, fChannels, fPixels.data(), tolerance, &fNearTies);
        for (const std::size_t i : fNearTies) {
            fPixels[i] = PremultipliedPixel(fFallOff.Exact(fScratch[i]), fChannels);
        }
    }

    std::int64_t fEnd;
    std::int64_t fLimit;
    std::int64_t fInner;
    double fDepth;
    double fRadius;
    const FallOff& fFallOff;
    const Channels& fChannels;
    std::vector<std::uint32_t> fTable;
    std::vector<std::uint8_t> fMarks;
    std::vector<std::int64_t> fRing;
    // Squared distances to compute, where their pixels go (table slots or
    // columns), and the pixels.
    std::vector<double> fBatch;
    std::vector<std::size_t> fSlots;
    std::vector<double> fScratch;
    std::vector<std::uint32_t> fPixels;
    std::vector<std::uint32_t> fRingPixels;
    std::vector<std::size_t> fNearTies;
    // dx^2 of each column of the square, for the rows.
    std::vector<std::int64_t> fColumnSquares;
};

// The columns of the whole top strip: the left corner square, the straight
// middle, the right corner square (the left one mirrored). When the strip is
// narrower than its two squares they would overlap; each column then shows
// the nearer square and the middle is empty.
struct TopColumns {
    explicit TopColumns(const Cut& cut, std::int64_t end)
        : width(cut.whole_width),
          left(std::min<std::int64_t>(end, width - width / 2)),
          right(std::min<std::int64_t>(end, width / 2)) {}
    std::int64_t width;
    std::int64_t left;   // columns [0, left) of the left square
    std::int64_t right;  // columns [width - right, width) of the right square
};

// A top strip; the bottom strip is the same drawn into the flipped view.
void DrawTop(PixelView bitmap, std::uint32_t color, const FallOff& falloff, const Cut& cut) {
    if (bitmap.Empty()) {
        return;
    }
    const Channels c(color);
    CornerPixels corner(cut, falloff, c);
    const std::int64_t end = corner.End();
    const TopColumns columns(cut, end);
    const std::int64_t w = bitmap.Width();
    const std::int64_t h = bitmap.Height();
    const std::int64_t x0 = cut.left;
    // The bitmap's columns in each part, as whole-strip columns [from, to).
    const std::int64_t left_to = std::min(x0 + w, columns.left);
    const std::int64_t middle_from = std::max(x0, columns.left);
    const std::int64_t middle_to = std::min(x0 + w, columns.width - columns.right);
    const std::int64_t right_from = std::max(x0, columns.width - columns.right);
    // The square's columns the bitmap needs: the left part's as they are,
    // the right part's mirrored.
    std::int64_t need_from = end;
    std::int64_t need_to = 0;
    if (x0 < left_to) {
        need_from = std::min(need_from, x0);
        need_to = std::max(need_to, left_to);
    }
    if (right_from < x0 + w) {
        need_from = std::min(need_from, columns.width - (x0 + w));
        need_to = std::max(need_to, columns.width - right_from);
    }
    const std::int64_t needed = std::max<std::int64_t>(need_to - need_from, 0);
    const std::int64_t rows = std::min(h, end - cut.top);
    const bool table = needed > 0 && rows > 0 && corner.MakeTable(cut.top, rows, need_from, needed, w * h);
    std::vector<std::uint32_t> square(table ? 0 : static_cast<std::size_t>(needed));
    // The right square mirrors columns of the left one: where those are in
    // the bitmap (an uncut strip) they are copied rather than looked up.
    const bool mirror = x0 < left_to && columns.width - (x0 + w) >= x0 && columns.width - right_from <= left_to;
    for (int y = 0; y < h; ++y) {
        const std::int64_t whole_y = cut.top + y;
        std::uint32_t* row = bitmap.Row(y);
        if (table) {
            if (x0 < left_to) {
                corner.RowFromTable(whole_y, x0, left_to, columns.width, false, row);
            }
            if (!mirror && right_from < x0 + w) {
                corner.RowFromTable(whole_y, right_from, x0 + w, columns.width, true, row + (right_from - x0));
            }
        } else if (needed > 0) {
            corner.Row(whole_y, need_from, needed, square.data());
            for (std::int64_t x = x0; x < left_to; ++x) {
                row[x - x0] = square[static_cast<std::size_t>(x - need_from)];
            }
            for (std::int64_t x = right_from; x < x0 + w; ++x) {
                row[x - x0] = square[static_cast<std::size_t>(columns.width - 1 - x - need_from)];
            }
        }
        if (middle_from < middle_to) {
            // Rows past the depth lie under the window: inside the silhouette.
            const std::uint32_t straight =
                whole_y < cut.depth ? PremultipliedPixel(falloff.Straight(static_cast<int>(whole_y)), c) : 0;
            FillRun(row + (middle_from - x0), static_cast<std::size_t>(middle_to - middle_from), straight);
        }
        if (table && mirror) {
            // Whole-strip column x shows column width - 1 - x.
            const std::uint32_t* from = row + (columns.width - (x0 + w) - x0);
            ReverseCopy(from, static_cast<std::size_t>(x0 + w - right_from), row + (right_from - x0));
        }
    }
}

// Solid strips have no fall-off: every pixel is the colour, but for those
// under the window's rounded silhouette, where no strip draws.
void DrawTopSolid(PixelView bitmap, std::uint32_t pixel, const Cut& cut) {
    FillBitmap(bitmap, pixel);
    if (cut.radius == 0 || bitmap.Empty()) {
        return;
    }
    // Only the rows past the depth reach under the window.
    const std::int64_t end = static_cast<std::int64_t>(cut.depth) + cut.radius;
    const std::int64_t inner = static_cast<std::int64_t>(cut.radius) * cut.radius;
    const TopColumns columns(cut, end);
    const std::int64_t x0 = cut.left;
    const std::int64_t w = bitmap.Width();
    const std::int64_t middle_from = std::max(x0, columns.left);
    const std::int64_t middle_to = std::min(x0 + w, columns.width - columns.right);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::int64_t whole_y = cut.top + y;
        if (whole_y < cut.depth) {
            continue;
        }
        const std::int64_t dy = end - whole_y;
        std::uint32_t* row = bitmap.Row(y);
        const auto clear_inside = [&](std::int64_t from, std::int64_t to, bool mirrored) {
            for (std::int64_t x = from; x < to; ++x) {
                const std::int64_t dx = end - (mirrored ? columns.width - 1 - x : x);
                if (dx * dx + dy * dy <= inner) {
                    row[x - x0] = 0;
                }
            }
        };
        clear_inside(x0, std::min(x0 + w, columns.left), false);
        if (middle_from < middle_to) {
            FillRun(row + (middle_from - x0), static_cast<std::size_t>(middle_to - middle_from), 0);
        }
        clear_inside(std::max(x0, columns.width - columns.right), x0 + w, true);
    }
}

// The cut that a shape describes for a bitmap of this side, or none when it
// does not fit the bitmap (a strip whose window has not yet been given the
// shape's size).
std::optional<Cut> CutOf(const StripShape& shape, const PixelView& bitmap, StripSide side) {
    const bool fits = shape.WholeWidth > 0 && shape.WholeHeight > 0 && shape.Width == bitmap.Width() &&
                      shape.Height == bitmap.Height() && shape.Left >= 0 && shape.Top >= 0 &&
                      std::int64_t{shape.Left} + shape.Width <= shape.WholeWidth &&
                      std::int64_t{shape.Top} + shape.Height <= shape.WholeHeight && shape.Radius >= 0;
    if (!fits) {
        return std::nullopt;
    }
    switch (side) {
        case StripSide::Top:
        case StripSide::Bottom:
            if (shape.Radius > shape.WholeHeight) {
                return std::nullopt;
            }
            // A bottom strip is drawn as a top strip upside down.
            return Cut{shape.WholeWidth, shape.WholeHeight - shape.Radius, shape.Radius, shape.Left,
                       side == StripSide::Top ? shape.Top : shape.WholeHeight - shape.Top - shape.Height};
        case StripSide::Left:
        case StripSide::Right:
            return Cut{shape.WholeWidth, shape.WholeWidth, 0, shape.Left, 0};
    }
    return std::nullopt;
}

FallOff FallOffOf(ShadowMode mode, int depth, std::uint32_t color, double r) {
    return mode == ShadowMode::Sigmoid ? FallOff::Sigmoid(depth, Channels(color).A, r)
                                       : FallOff::Linear(depth, Channels(color).A);
}

// The silhouette of a cast strip in its whole strip's coordinates: a rounded
// rectangle, its edges beyond the strip where the strip does not reach them.
struct Silhouette {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;
    std::int64_t radius;

    // The test the generators' corners use (n <= R^2 from the arc's
    // centre), so a filled pixel is one they left transparent.
    bool Holds(std::int64_t x, std::int64_t y) const {
        if (x < left || x >= right || y < top || y >= bottom) {
            return false;
        }
        const std::int64_t dx = x < left + radius     ? left + radius - x
                                : x >= right - radius ? x - (right - radius - 1)
                                                      : 0;
        const std::int64_t dy = y < top + radius       ? top + radius - y
                                : y >= bottom - radius ? y - (bottom - radius - 1)
                                                       : 0;
        return dx == 0 || dy == 0 || dx * dx + dy * dy <= radius * radius;
    }
};

// Whether a shape of a cast strip fits the bitmap; its depth when it does.
std::optional<int> CastDepth(const StripShape& shape, const PixelView& bitmap, bool top_or_bottom) {
    const bool fits = shape.WholeWidth > 0 && shape.WholeHeight > 0 && shape.Width == bitmap.Width() &&
                      shape.Height == bitmap.Height() && shape.Left >= 0 && shape.Top >= 0 && shape.Inside >= 0 &&
                      std::int64_t{shape.Left} + shape.Width <= shape.WholeWidth &&
                      std::int64_t{shape.Top} + shape.Height <= shape.WholeHeight && shape.Radius >= 0;
    const std::int64_t depth = top_or_bottom ? std::int64_t{shape.WholeHeight} - shape.Radius - shape.Inside
                                             : std::int64_t{shape.WholeWidth} - shape.Inside;
    if (!fits || depth < 0 || (top_or_bottom && std::int64_t{shape.Radius} > shape.WholeHeight)) {
        return std::nullopt;
    }
    return static_cast<int>(depth);
}

Silhouette SilhouetteOf(const StripShape& shape, StripSide side, int depth) {
    constexpr std::int64_t kFar = std::int64_t{1} << 40;
    const std::int64_t w = shape.WholeWidth;
    const std::int64_t h = shape.WholeHeight;
    switch (side) {
        case StripSide::Top:
            return {depth, depth, w - depth, kFar, shape.Radius};
        case StripSide::Bottom:
            return {depth, -kFar, w - depth, h - depth, shape.Radius};
        case StripSide::Left:
            return {depth, -kFar, kFar, kFar, 0};
        case StripSide::Right:
            return {-kFar, -kFar, w - depth, kFar, 0};
    }
    return {0, 0, 0, 0, 0};
}

// A strip of a shadow cast aside. Its fall-off is drawn as an ordinary
// strip's, by the same generators, from the part of the whole strip that an
// ordinary strip has; what reaches further in is the silhouette's inside and,
// at the ends of a top or bottom strip, the side fall-off continued. Then
// the silhouette's inside is filled wherever the window does not hide it.
void GenerateCastStrip(PixelView bitmap, StripSide side, ShadowMode mode, std::uint32_t color, double sigmoid_r,
                       const StripShape& shape, int depth) {
    const bool top_or_bottom = side == StripSide::Top || side == StripSide::Bottom;
    const std::uint32_t full = PremultiplyColor(color);
    const FallOff falloff = FallOffOf(mode, depth, color, sigmoid_r);
    const Channels c(color);
    // The pixel k steps in from the outer edge of an ordinary strip; none inside.
    const auto edge_pixel = [&](std::int64_t k) -> std::uint32_t {
        if (k >= depth) {
            return 0;
        }
        return mode == ShadowMode::Solid ? full : PremultipliedPixel(falloff.Straight(static_cast<int>(k)), c);
    };
    if (top_or_bottom) {
        const PixelView view = side == StripSide::Bottom ? bitmap.FlippedVertically() : bitmap;
        const int first = side == StripSide::Top ? shape.Top : shape.WholeHeight - shape.Top - shape.Height;
        const int ordinary_end = depth + shape.Radius;  // whole rows an ordinary strip has
        const int ordinary_rows = std::clamp(ordinary_end - first, 0, view.Height());
        if (ordinary_rows > 0) {
            const PixelView part(view.Row(0), view.Width(), ordinary_rows, view.Step());
            const Cut cut{shape.WholeWidth, depth, shape.Radius, shape.Left, first};
            if (mode == ShadowMode::Solid) {
                DrawTopSolid(part, full, cut);
            } else {
                DrawTop(part, color, falloff, cut);
            }
        }
        for (int y = ordinary_rows; y < view.Height(); ++y) {
            std::uint32_t* row = view.Row(y);
            for (int x = 0; x < view.Width(); ++x) {
                const std::int64_t column = std::int64_t{shape.Left} + x;
                row[x] = edge_pixel(std::min<std::int64_t>(column, shape.WholeWidth - 1 - column));
            }
        }
    } else {
        const Cut cut{shape.WholeWidth, depth, 0, shape.Left, 0};
        DrawRows(bitmap, cut, side == StripSide::Right, edge_pixel);
    }
    const Silhouette silhouette = SilhouetteOf(shape, side, depth);
    for (int y = 0; y < bitmap.Height(); ++y) {
        const std::int64_t whole_y = std::int64_t{shape.Top} + y;
        const bool covered_row = whole_y >= shape.CoverTop && whole_y < shape.CoverBottom;
        std::uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::int64_t whole_x = std::int64_t{shape.Left} + x;
            if (!silhouette.Holds(whole_x, whole_y)) {
                continue;
            }
            const bool covered = covered_row && whole_x >= shape.CoverLeft && whole_x < shape.CoverRight;
            row[x] = covered ? 0 : full;
        }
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
    DrawTop(bitmap, color, FallOff::Linear(bitmap.Height(), Channels(color).A), WholeTop(bitmap));
}

void DrawBottomLinear(PixelView bitmap, std::uint32_t color) {
    DrawTopLinear(bitmap.FlippedVertically(), color);
}

void DrawLeftLinear(PixelView bitmap, std::uint32_t color) {
    DrawSide(bitmap, color, FallOff::Linear(bitmap.Width(), Channels(color).A), WholeSide(bitmap), false);
}

void DrawRightLinear(PixelView bitmap, std::uint32_t color) {
    DrawSide(bitmap, color, FallOff::Linear(bitmap.Width(), Channels(color).A), WholeSide(bitmap), true);
}

void DrawTopSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawTop(bitmap, color, FallOff::Sigmoid(bitmap.Height(), Channels(color).A, r), WholeTop(bitmap));
}

void DrawBottomSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawTopSigmoid(bitmap.FlippedVertically(), color, r);
}

void DrawLeftSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawSide(bitmap, color, FallOff::Sigmoid(bitmap.Width(), Channels(color).A, r), WholeSide(bitmap), false);
}

void DrawRightSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawSide(bitmap, color, FallOff::Sigmoid(bitmap.Width(), Channels(color).A, r), WholeSide(bitmap), true);
}

void DrawRampLinear(PixelView bitmap, std::uint32_t color) {
    DrawRamp(bitmap, color, FallOff::Linear(bitmap.Width(), Channels(color).A));
}

void DrawRampSigmoid(PixelView bitmap, std::uint32_t color, double r) {
    DrawRamp(bitmap, color, FallOff::Sigmoid(bitmap.Width(), Channels(color).A, r));
}

void GenerateStrip(PixelView bitmap, StripSide side, std::optional<ShadowMode> mode, std::uint32_t color,
                   double sigmoid_r) {
    GenerateStrip(bitmap, side, mode, color, sigmoid_r, StripShape{});
}

void GenerateStrip(PixelView bitmap, StripSide side, std::optional<ShadowMode> mode, std::uint32_t color,
                   double sigmoid_r, const StripShape& shape) {
    const std::size_t slot = SlotOf(side);
    // A side cast from a stray number has no generator either.
    if (!mode || slot >= kStripSides.size() ||
        (*mode != ShadowMode::Solid && *mode != ShadowMode::Linear && *mode != ShadowMode::Sigmoid)) {
        FillBitmap(bitmap, 0);
        return;
    }
    const bool top_or_bottom = side == StripSide::Top || side == StripSide::Bottom;
    if (shape.Cast) {
        if (const std::optional<int> depth = CastDepth(shape, bitmap, top_or_bottom)) {
            GenerateCastStrip(bitmap, side, *mode, color, sigmoid_r, shape, *depth);
            return;
        }
    }
    // The bottom strip is the top one upside down.
    const PixelView view = side == StripSide::Bottom ? bitmap.FlippedVertically() : bitmap;
    const Cut cut = CutOf(shape, bitmap, side).value_or(top_or_bottom ? WholeTop(bitmap) : WholeSide(bitmap));
    if (*mode == ShadowMode::Solid) {
        if (top_or_bottom) {
            DrawTopSolid(view, PremultiplyColor(color), cut);
        } else {
            FillBitmap(view, PremultiplyColor(color));
        }
        return;
    }
    const FallOff falloff = FallOffOf(*mode, cut.depth, color, sigmoid_r);
    if (top_or_bottom) {
        DrawTop(view, color, falloff, cut);
    } else {
        DrawSide(view, color, falloff, cut, side == StripSide::Right);
    }
}

double SigmoidR(std::int32_t sigmoid) { return static_cast<double>(std::pow(1.1L, sigmoid)); }

}  // namespace core
