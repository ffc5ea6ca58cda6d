#include "core/shadow_bitmap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace core {
namespace {

// Each generator is measured beside a plain fill of the same buffer, the
// least any of them can cost: side strips should stay within 1.5 times it,
// top and bottom strips within 3 times.

const double kR40 = std::pow(1.1, 40);
constexpr std::uint32_t kColor = 0x80000000;

void Run(benchmark::State& state, int kind, int mode) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    Bitmap bitmap(width, height);
    const PixelView view = bitmap.View();
    for (auto _ : state) {
        if (mode < 0) {
            FillBitmap(view, kColor);
        } else {
            GenerateStrip(view, kind, mode, kColor, kR40);
        }
        benchmark::DoNotOptimize(view.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height *
                            static_cast<std::int64_t>(sizeof(std::uint32_t)));
}

void PlainFill(benchmark::State& state, int kind) {
    Run(state, kind, -1);
}
void Solid(benchmark::State& state, int kind) {
    Run(state, kind, kShadowSolid);
}
void Linear(benchmark::State& state, int kind) {
    Run(state, kind, kShadowLinear);
}
void Sigmoid(benchmark::State& state, int kind) {
    Run(state, kind, kShadowSigmoid);
}

void TopSizes(benchmark::internal::Benchmark* b) {
    b->Args({1920, 18})->Args({1920, 50});
}
void LeftSizes(benchmark::internal::Benchmark* b) {
    b->Args({18, 1080});
}

BENCHMARK_CAPTURE(PlainFill, top, kStripTop)->Apply(TopSizes);
BENCHMARK_CAPTURE(Solid, top, kStripTop)->Apply(TopSizes);
BENCHMARK_CAPTURE(Linear, top, kStripTop)->Apply(TopSizes);
BENCHMARK_CAPTURE(Sigmoid, top, kStripTop)->Apply(TopSizes);
BENCHMARK_CAPTURE(Linear, bottom, kStripBottom)->Apply(TopSizes);
BENCHMARK_CAPTURE(Sigmoid, bottom, kStripBottom)->Apply(TopSizes);

BENCHMARK_CAPTURE(PlainFill, left, kStripLeft)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Solid, left, kStripLeft)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Linear, left, kStripLeft)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Sigmoid, left, kStripLeft)->Apply(LeftSizes);
BENCHMARK_CAPTURE(Sigmoid, right, kStripRight)->Apply(LeftSizes);

}  // namespace
}  // namespace core
