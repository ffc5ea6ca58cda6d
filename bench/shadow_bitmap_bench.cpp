#include "core/shadow_bitmap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace core {
namespace {

// Each generator is measured beside a plain fill of the same buffer, the
// least any of them can cost: side strips should stay within 1.5 times it,
// top and bottom strips within 3 times, rounded corners included. Arguments:
// width, height and, for a rounded silhouette, the corner radius (a top
// strip is its depth plus the radius high).

const double kR40 = std::pow(1.1, 40);
constexpr std::uint32_t kColor = 0x80000000;

// No mode measures the plain fill.
void Run(benchmark::State& state, StripSide side, std::optional<ShadowMode> mode, bool rounded = false) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int radius = rounded ? static_cast<int>(state.range(2)) : 0;
    const StripShape shape{width, height, 0, 0, width, height, radius};
    Bitmap bitmap(width, height);
    const PixelView view = bitmap.View();
    for (auto _ : state) {
        if (!mode) {
            FillBitmap(view, kColor);
        } else {
            GenerateStrip(view, side, mode, kColor, kR40, shape);
        }
        benchmark::DoNotOptimize(view.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height *
                            static_cast<std::int64_t>(sizeof(std::uint32_t)));
}

void PlainFill(benchmark::State& state, StripSide side) {
    Run(state, side, std::nullopt);
}
void Solid(benchmark::State& state, StripSide side) {
    Run(state, side, ShadowMode::Solid);
}
void Linear(benchmark::State& state, StripSide side) {
    Run(state, side, ShadowMode::Linear);
}
void Sigmoid(benchmark::State& state, StripSide side) {
    Run(state, side, ShadowMode::Sigmoid);
}
void RoundedSolid(benchmark::State& state, StripSide side) {
    Run(state, side, ShadowMode::Solid, true);
}
void RoundedLinear(benchmark::State& state, StripSide side) {
    Run(state, side, ShadowMode::Linear, true);
}
void RoundedSigmoid(benchmark::State& state, StripSide side) {
    Run(state, side, ShadowMode::Sigmoid, true);
}

void TopSizes(benchmark::internal::Benchmark* b) {
    b->Args({1920, 18})->Args({1920, 50});
}
// Rounded corners at 100 %, 150 % and 200 % (shadow size 18 and inner shift
// 3 at 96 DPI, corner radius 8), and the deepest shadow the settings allow
// (50) at 100 %.
void RoundedTopSizes(benchmark::internal::Benchmark* b) {
    b->Args({1920, 23, 5})->Args({1920, 34, 7})->Args({3840, 46, 10})->Args({1920, 55, 5});
}
void LeftSizes(benchmark::internal::Benchmark* b) {
    b->Args({18, 1080});
}

BENCHMARK_CAPTURE(PlainFill, top, StripSide::Top)->Apply(TopSizes);
BENCHMARK_CAPTURE(Solid, top, StripSide::Top)->Apply(TopSizes);
BENCHMARK_CAPTURE(Linear, top, StripSide::Top)->Apply(TopSizes);
BENCHMARK_CAPTURE(Sigmoid, top, StripSide::Top)->Apply(TopSizes);
BENCHMARK_CAPTURE(Linear, bottom, StripSide::Bottom)->Apply(TopSizes);
BENCHMARK_CAPTURE(Sigmoid, bottom, StripSide::Bottom)->Apply(TopSizes);

BENCHMARK_CAPTURE(PlainFill, top, StripSide::Top)->Apply(RoundedTopSizes);
BENCHMARK_CAPTURE(RoundedSolid, top, StripSide::Top)->Apply(RoundedTopSizes);
BENCHMARK_CAPTURE(RoundedLinear, top, StripSide::Top)->Apply(RoundedTopSizes);
BENCHMARK_CAPTURE(RoundedSigmoid, top, StripSide::Top)->Apply(RoundedTopSizes);
BENCHMARK_CAPTURE(RoundedSigmoid, bottom, StripSide::Bottom)->Apply(RoundedTopSizes);

BENCHMARK_CAPTURE(PlainFill, left, StripSide::Left)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Solid, left, StripSide::Left)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Linear, left, StripSide::Left)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Sigmoid, left, StripSide::Left)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Sigmoid, right, StripSide::Right)->Apply(LeftSizes);

}  // namespace
}  // namespace core
