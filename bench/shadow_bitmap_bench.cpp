#include "core/shadow_bitmap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace core {
namespace {

// Each generator is measured beside a plain fill of the same buffer, the
// least any of them can cost: side strips should stay within 1.5 times it,
// top and bottom strips within 3 times.

const double kR40 = std::pow(1.1, 40);
constexpr std::uint32_t kColor = 0x80000000;

// No mode measures the plain fill.
void Run(benchmark::State& state, StripSide side, std::optional<ShadowMode> mode) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Bitmap bitmap(width, height);
    const PixelView view = bitmap.View();
    for (auto _ : state) {
        if (!mode) {
            FillBitmap(view, kColor);
        } else {
            GenerateStrip(view, side, mode, kColor, kR40);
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

void TopSizes(benchmark::internal::Benchmark* b) {
    b->Args({1920, 18})->Args({1920, 50});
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

BENCHMARK_CAPTURE(PlainFill, left, StripSide::Left)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Solid, left, StripSide::Left)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Linear, left, StripSide::Left)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Sigmoid, left, StripSide::Left)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Sigmoid, right, StripSide::Right)->Apply(LeftSizes);

}  // namespace
}  // namespace core
