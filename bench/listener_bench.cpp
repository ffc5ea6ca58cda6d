#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/shadow_settings.h"
#include "core/text_compare.h"
#include "core/window_event_listener.h"
#include "tests/core/sim_desktop.h"

namespace core {
namespace {

constexpr std::uint32_t kSizable = 0x14CF0000;

// The listener over a desktop of `windows` captioned windows, a tooltip of
// another program shown above them all.
struct ListenerScene {
    explicit ListenerScene(int windows) : settings(CompareTextOrdinalIgnoreCase), listener(desktop, settings) {
        SetDefaultSettings(settings);
        desktop.AddWindowOnTop({.Handle = 0x500,
                                .ClassName = u"tooltips_class32",
                                .Style = 0x90000000,
                                .ExStyle = 0x88,
                                .WindowRect = {10, 10, 110, 30},
                                .ClientRect = {0, 0, 100, 20}});
        for (int i = 0; i < windows; ++i) {
            const std::int32_t x = (i % 20) * 90;
            desktop.AddWindow({.Handle = 0x1000 + static_cast<WindowHandle>(i),
                               .ClassName = u"Notepad",
                               .Style = kSizable,
                               .WindowRect = {x, 100, x + 400, 400},
                               .ClientRect = {0, 0, 384, 261},
                               .ProcessId = 7});
        }
        listener.Hear(winevent::ObjectReorder, SimDesktop::kDesktopWindow, winevent::ObjectClient, 0);
    }
    SimDesktop desktop;
    ShadowSettings settings;
    WindowEventListener listener;
};

// What the cursor's location events cost the listener, at mouse rate, each
// dropped: its own work, not the system's delivery.
void BM_ListenerDropsACursorMove(benchmark::State& state) {
    ListenerScene scene(20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            scene.listener.Hear(winevent::ObjectLocationChange, 0, winevent::ObjectCursor, winevent::ChildSelf));
    }
}
BENCHMARK(BM_ListenerDropsACursorMove);

// A tooltip's location change: a whole window, read and found irrelevant.
void BM_ListenerDropsATooltipMove(benchmark::State& state) {
    ListenerScene scene(20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.listener.Hear(winevent::ObjectLocationChange, 0x500, winevent::ObjectWindow,
                                                     winevent::ChildSelf));
    }
}
BENCHMARK(BM_ListenerDropsATooltipMove);

// A restack where no shadow changes (a tooltip shown above all): the walk
// of the z-order that tells, over `range(0)` windows.
void BM_ListenerDropsARestackAboveTheShadows(benchmark::State& state) {
    ListenerScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.listener.Hear(winevent::ObjectReorder, SimDesktop::kDesktopWindow,
                                                     winevent::ObjectClient, winevent::ChildSelf));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListenerDropsARestackAboveTheShadows)->Arg(20)->Arg(200);

}  // namespace
}  // namespace core
