#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bench/allocation_counter.h"
#include "core/shadow_settings.h"
#include "core/visible_window_item_list.h"
#include "core/window_rules.h"
#include "tests/core/sim_desktop.h"

namespace core {
namespace {

constexpr int kWindows = 200;
constexpr std::uint32_t kSizable = 0x14CF0000;
constexpr std::uint32_t kFixedDialog = 0x94C80000;

constexpr WindowHandle kFirstWindow = 0x1000;

// Window i of a busy desktop: 200 shadowed windows of mixed kinds (class names
// short and long, sizable windows and fixed dialogs, some translucent).
SimWindow BusyWindow(int i) {
    static constexpr std::u16string_view kClasses[] = {u"#32770", u"Notepad", u"Chrome_WidgetWin_1",
                                                       u"CabinetWClass", u"ApplicationFrameWindow"};
    const bool dialog = i % 4 == 0;
    const std::int32_t x = (i % 20) * 90;
    const std::int32_t y = (i / 20) * 70;
    SimWindow window;
    window.Handle = kFirstWindow + static_cast<WindowHandle>(i);
    window.ClassName = kClasses[i % 5];
    window.Style = dialog ? kFixedDialog : kSizable;
    window.WindowRect = {x, y, x + 400 + i, y + 300 + i};
    window.ClientRect = {0, 0, 400 + i - (dialog ? 6 : 16), 300 + i - 31};
    if (i % 10 == 0) {
        window.ExStyle = style::ExLayered;
        window.Layered = LayeredQuery::Alpha;
        window.LayeredAlpha = 200;
    }
    return window;
}

struct Scene {
    Scene() : settings(CompareTextOrdinalIgnoreCase) {
        SetDefaultSettings(settings);
        for (int i = 0; i < kWindows; ++i) {
            desktop.AddWindow(BusyWindow(i));
        }
        desktop.SetForeground(kFirstWindow);
        // The first pass creates and places every strip; the next ones settle
        // whatever the first pass left changed, and fill the storage that
        // later passes reuse.
        for (int pass = 0; pass < 3; ++pass) {
            list.Update();
        }
    }

    SimDesktop desktop;
    ShadowSettings settings;
    TVisibleWindowItemList list{desktop, settings};
};

// Processor time, not wall time: the machines that run this are shared, and
// time spent in other processes says nothing about the engine.
class CpuClock {
public:
    CpuClock() : fStart(std::clock()) {}
    double Nanoseconds() const {
        return static_cast<double>(std::clock() - fStart) * 1e9 / CLOCKS_PER_SEC;
    }

private:
    std::clock_t fStart;
};

void Report(benchmark::State& state, const CpuClock& clock) {
    const double passes = static_cast<double>(state.iterations());
    state.counters["ns_per_window"] = clock.Nanoseconds() / (passes * kWindows);
    state.counters["allocs_per_pass"] = static_cast<double>(gAllocations) / passes;
}

// One engine pass over a desktop where nothing moves.
void BM_SteadyPass(benchmark::State& state) {
    Scene scene;
    scene.desktop.ResetCounters();
    gAllocations = 0;
    const CpuClock clock;
    for (auto _ : state) {
        gCountAllocations = true;
        scene.list.Update();
        gCountAllocations = false;
    }
    Report(state, clock);
    if (scene.desktop.Counters().Placements != 0 || scene.list.Count() != kWindows) {
        state.SkipWithError("the desktop was not steady");
    }
}
BENCHMARK(BM_SteadyPass);

// The busy desktop's windows spread over 20 programs, each frame of a
// packaged app hosting its app, and rules that name programs on both lists.
struct ProgramScene {
    static constexpr std::uint32_t kPrograms = 20;

    ProgramScene() : settings(CompareTextOrdinalIgnoreCase) {
        SetDefaultSettings(settings);
        settings.ExcludePrograms.SetText(u"game.exe\r\nplayer.exe\r\n");
        settings.IncludePrograms.SetText(u"palette.exe\r\n");
        for (std::uint32_t pid = 1; pid <= kPrograms; ++pid) {
            desktop.SetProgram(pid, u"program" + std::u16string(1, static_cast<char16_t>(u'a' + pid)) + u".exe");
        }
        for (int i = 0; i < kWindows; ++i) {
            SimWindow window = BusyWindow(i);
            window.ProcessId = 1 + static_cast<std::uint32_t>(i) % kPrograms;
            desktop.AddWindow(window);
            if (window.ClassName == u"ApplicationFrameWindow") {
                desktop.AddChild(window.Handle, {.Handle = window.Handle + 0x100000,
                                                 .ClassName = u"Windows.UI.Core.CoreWindow",
                                                 .ProcessId = window.ProcessId});
            }
        }
        desktop.SetForeground(kFirstWindow);
        for (int pass = 0; pass < 3; ++pass) {
            list.Update();
        }
    }

    SimDesktop desktop;
    ShadowSettings settings;
    TVisibleWindowItemList list{desktop, settings, &desktop};
};

// BM_SteadyPass with the program of every window looked up: what the rules
// by program add to a pass where nothing changes. No process is asked again.
void BM_SteadyPassWithProgramRules(benchmark::State& state) {
    ProgramScene scene;
    scene.desktop.ResetCounters();
    gAllocations = 0;
    const CpuClock clock;
    for (auto _ : state) {
        gCountAllocations = true;
        scene.list.Update();
        gCountAllocations = false;
    }
    Report(state, clock);
    if (scene.desktop.Counters().Placements != 0 || scene.list.Count() != kWindows ||
        scene.desktop.Counters().ProgramNameReads != 0) {
        state.SkipWithError("the desktop was not steady");
    }
}
BENCHMARK(BM_SteadyPassWithProgramRules);

// A desktop that answers from flat arrays, so that nearly all of the time
// measured over it is the engine's own. Windows are stacked as the engine
// leaves them: each target with its four strips below it.
class LeanDesktop final : public Desktop {
public:
    LeanDesktop() {
        for (int i = 0; i < kWindows; ++i) {
            fWindows.push_back(BusyWindow(i));
            fBelow.push_back(0);
        }
    }

    WindowHandle ForegroundWindow() override { return kFirstWindow; }
    void EnumerateTopLevelWindows(const std::function<void(WindowHandle)>& visit) override {
        for (std::size_t i = 0; i < fWindows.size(); ++i) {
            visit(fWindows[i].Handle);
            // Target i's strips were made in its first pass, four in a row in
            // slot order (top, bottom, left, right); placed, they lie beneath
            // it the other way round, the right one nearest.
            for (std::size_t k = 4; k-- > 0;) {
                if (4 * i + k < fStrips) {
                    visit(kFirstStrip + 4 * i + k);
                }
            }
        }
    }
    std::size_t ClassName(WindowHandle window, std::span<char16_t> buffer) override {
        const std::u16string_view name =
            window >= kFirstStrip ? kStripClass : std::u16string_view(At(window).ClassName);
        const std::size_t n = std::min(name.size(), buffer.size() - 1);
        std::copy_n(name.begin(), n, buffer.begin());
        return n;
    }
    std::size_t WindowText(WindowHandle, std::span<char16_t>) override { return 0; }
    std::uint32_t Style(WindowHandle window) override { return At(window).Style; }
    std::uint32_t ExStyle(WindowHandle window) override { return At(window).ExStyle; }
    bool WindowRect(WindowHandle window, Rect& rect) override {
        rect = At(window).WindowRect;
        return true;
    }
    bool ClientRect(WindowHandle window, Rect& rect) override {
        rect = At(window).ClientRect;
        return true;
    }
    bool LayeredAlpha(WindowHandle window, std::uint8_t& alpha) override {
        alpha = At(window).LayeredAlpha;
        return At(window).Layered == LayeredQuery::Alpha;
    }
    WindowHandle NextInZOrder(WindowHandle window) override {
        return fBelow[window - kFirstWindow];
    }
    bool IsCloaked(WindowHandle) override { return false; }
    std::unique_ptr<ShadowStrip> CreateStrip() override {
        return std::make_unique<Strip>(kFirstStrip + fStrips++);
    }
    bool PlaceStripBelow(ShadowStrip& strip, WindowHandle target, const Rect&) override {
        fBelow[target - kFirstWindow] = strip.Handle();
        return true;
    }

private:
    static constexpr WindowHandle kFirstStrip = 0x100000;
    static constexpr std::u16string_view kStripClass = StripClassName;

    struct Strip final : ShadowStrip {
        explicit Strip(WindowHandle handle) : handle(handle) {}
        WindowHandle Handle() const override { return handle; }
        void SetLook(const StripLook&) override {}
        void SetAlpha(std::uint8_t value) override { alpha = value; }
        void SetShadowColor(std::uint32_t value) override { color = value; }
        void SetShape(const StripShape& value) override { shape = value; }
        void Hide() override { shown = false; }

        WindowHandle handle;
        std::uint8_t alpha = 0;
        std::uint32_t color = 0;
        StripShape shape;
        bool shown = true;
    };

    const SimWindow& At(WindowHandle window) const { return fWindows[window - kFirstWindow]; }

    std::vector<SimWindow> fWindows;
    std::vector<WindowHandle> fBelow;
    std::size_t fStrips = 0;
};

// The engine's own work in a steady pass, next to nothing of the desktop's.
void BM_SteadyPassLeanDesktop(benchmark::State& state) {
    LeanDesktop desktop;
    ShadowSettings settings(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(settings);
    TVisibleWindowItemList list(desktop, settings);
    for (int pass = 0; pass < 3; ++pass) {
        list.Update();
    }
    gAllocations = 0;
    const CpuClock clock;
    for (auto _ : state) {
        gCountAllocations = true;
        list.Update();
        gCountAllocations = false;
    }
    Report(state, clock);
}
BENCHMARK(BM_SteadyPassLeanDesktop);

}  // namespace
}  // namespace core
