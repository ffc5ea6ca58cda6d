// The engine over a model of real Windows: each scenario runs three times
// (the engine starting at three phases of the timer tick) and prints the
// median of each figure, one line per scenario. A figure that never came
// about in any run is no figure: the run names it and ends with a failure.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/shadow_settings.h"
#include "core/text_compare.h"
#include "tests/core/windows_model.h"

namespace core {
namespace {

constexpr std::uint32_t kSizable = 0x14CF0000;
constexpr WindowHandle kFirstWindow = 0x1000;
constexpr std::int64_t kSecond = 1000000;
constexpr std::int64_t kSettle = 2 * kSecond;  // the first strips are made and faded in by then

// Empty: what the figure measures never happened (the strips never caught
// up, the window never went).
using Figure = std::optional<double>;
using Figures = std::map<std::string, Figure>;

struct Scene {
    explicit Scene(int windows, WaitClock clock) : settings(CompareTextOrdinalIgnoreCase) {
        SetDefaultSettings(settings);
        for (int i = 0; i < windows; ++i) {
            const std::int32_t x = (i % 10) * 60;
            const std::int32_t y = (i / 10 % 10) * 50;
            desktop.AddWindow({.Handle = Window(i),
                               .ClassName = u"Notepad",
                               .Style = kSizable,
                               .WindowRect = {x, y, x + 400, y + 300},
                               .ClientRect = {0, 0, 384, 261}});
        }
        desktop.SetForeground(Window(0));
        model = std::make_unique<WindowsModel>(desktop, settings, clock);
    }
    static WindowHandle Window(int i) { return kFirstWindow + static_cast<WindowHandle>(i); }

    SimDesktop desktop;
    ShadowSettings settings;
    std::unique_ptr<WindowsModel> model;
};

// Events and passes between two moments of a run.
struct Span {
    Span(WindowsModel& model, SimDesktop& desktop)
        : wakeups(model.EngineWakeups()),
          listener(model.ListenerWakeups()),
          passes(model.PassTimesUs().size()),
          placements(desktop.Counters().Placements) {}
    int wakeups;
    int listener;
    std::size_t passes;
    int placements;
};

Figures StillFigures(Scene& scene, const Span& from, double seconds) {
    const Span to(*scene.model, scene.desktop);
    return {{"engine_wakeups_per_s", (to.wakeups - from.wakeups) / seconds},
            {"passes_per_s", static_cast<double>(to.passes - from.passes) / seconds},
            {"listener_wakeups_per_s", (to.listener - from.listener) / seconds},
            {"placements_per_s", (to.placements - from.placements) / seconds}};
}

Figures WindowsStill(std::int64_t phase) {
    Scene scene(20, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    model.MoveCursor(0, 12 * kSecond);
    model.ShowTooltips(phase, 12 * kSecond, 5);
    model.Run(kSettle + phase);
    const Span from(model, scene.desktop);
    model.Run(12 * kSecond + phase);
    return StillFigures(scene, from, 10.0);
}

Figures WineStill(std::int64_t phase) {
    Scene scene(20, WaitClock::Exact);
    WindowsModel& model = *scene.model;
    model.Run(kSettle + phase);
    const Span from(model, scene.desktop);
    model.Run(12 * kSecond + phase);
    return StillFigures(scene, from, 10.0);
}

Figures WindowsDrag(std::int64_t phase) {
    Scene scene(20, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    const WindowHandle dragged = Scene::Window(0);
    const std::int64_t start = kSettle + phase;
    // A pixel a millisecond from the left edge: after a second the window and
    // its shadow are still well on the 1,920 px monitor. Off it the strips are
    // cut to nothing, and there is nothing left to follow.
    const std::int64_t end = start + kSecond;
    model.MoveCursor(0, end + kSecond);
    model.ShowTooltips(0, end + kSecond, 5);
    model.Drag(dragged, start, end);
    // Where the strips say the window is, after every pass.
    std::vector<std::pair<std::int64_t, std::int32_t>> placed;
    const std::int32_t offset = scene.settings.ShadowSize - scene.settings.InnerShift;
    model.AfterPass = [&] {
        std::size_t at = 0;
        if (model.List().Find(dragged, at)) {
            const ShadowStrip* top = model.List().GetVisibleWindowItem(at).FormShadow(StripSide::Top);
            if (top != nullptr) {
                placed.emplace_back(model.NowUs(), scene.desktop.Window(top->Handle()).WindowRect.left + offset);
            }
        }
    };
    model.Run(end + kSecond);

    std::vector<std::int64_t> passes;
    for (const std::int64_t t : model.PassTimesUs()) {
        if (t >= start && t <= end + 100000) {
            passes.push_back(t);
        }
    }
    Figure max_per_frame;  // no pass during the drag at all: never
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const auto within = std::lower_bound(passes.begin(), passes.end(), passes[i] + 16000) - passes.begin();
        max_per_frame =
            std::max(max_per_frame.value_or(0), static_cast<double>(within - static_cast<std::ptrdiff_t>(i)));
    }
    // The window's left edge after the move at start + k ms is its first left + k.
    const std::int32_t first_left =
        scene.desktop.Window(dragged).WindowRect.left - static_cast<std::int32_t>((end - start) / 1000 - 1);
    // One move the strips never reached makes the whole figure "never".
    Figure max_follow_ms = 0.0;
    for (std::int64_t t = start + 1000; t < end && max_follow_ms; t += 1000) {
        const std::int32_t left = first_left + static_cast<std::int32_t>((t - start) / 1000);
        const auto seen =
            std::find_if(placed.begin(), placed.end(), [&](const auto& p) { return p.first >= t && p.second >= left; });
        max_follow_ms = seen == placed.end() ? Figure() : std::max(*max_follow_ms, (seen->first - t) / 1000.0);
    }
    return {{"max_passes_per_16ms", max_per_frame}, {"max_follow_ms", max_follow_ms}};
}

// One window of a higher z-order band (an on-screen keyboard) at the top:
// its strips land above it instead of beneath.
Figures WindowsBand(std::int64_t phase) {
    constexpr int kWindows = 20;
    Scene scene(kWindows, WaitClock::Ticks);
    scene.desktop.Window(Scene::Window(0)).Band = 1;
    WindowsModel& model = *scene.model;
    model.MoveCursor(0, 12 * kSecond);
    model.ShowTooltips(phase, 12 * kSecond, 5);
    model.Run(kSettle + phase);
    // Every other window is placed once, in the first pass.
    const double attempts = (scene.desktop.Counters().Placements - 4.0 * (kWindows - 1)) / 4.0;
    const Span from(model, scene.desktop);
    model.Run(12 * kSecond + phase);
    const Span to(model, scene.desktop);
    return {{"attempts", attempts}, {"placements_per_s_after", (to.placements - from.placements) / 10.0}};
}

// 300 windows; the user clicks the bottommost, which comes to the top.
Figures RaiseBottom300(std::int64_t phase) {
    constexpr int kWindows = 300;
    Scene scene(kWindows, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    model.ShowTooltips(phase, 4 * kSecond, 5);
    const WindowHandle bottom = Scene::Window(kWindows - 1);
    const std::int64_t raised = kSettle + phase;
    model.At(raised, [&] {
        scene.desktop.Raise(bottom);
        scene.desktop.SetForeground(bottom);
        model.Raise(WindowEventKind::Foreground, bottom);
    });
    model.Run(raised - 1);
    const Span from(model, scene.desktop);
    model.Run(raised + kSecond);
    const Span to(model, scene.desktop);
    return {{"placements", to.placements - from.placements}};
}

// A switch of virtual desktops: every window cloaked, and a second later uncloaked.
Figures DesktopSwitch(std::int64_t phase) {
    constexpr int kWindows = 20;
    Scene scene(kWindows, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    model.ShowTooltips(phase, 5 * kSecond, 5);
    const auto cloak = [&](bool cloaked) {
        for (int i = 0; i < kWindows; ++i) {
            scene.desktop.Window(Scene::Window(i)).Cloaked = cloaked;
            model.Raise(cloaked ? WindowEventKind::Cloaked : WindowEventKind::Uncloaked, Scene::Window(i));
        }
    };
    const std::int64_t away = kSettle + phase;
    model.At(away, [&] { cloak(true); });
    model.At(away + kSecond, [&] { cloak(false); });
    model.Run(away - 1);
    const SimCounters before = scene.desktop.Counters();
    model.Run(away + 2 * kSecond);
    const SimCounters& after = scene.desktop.Counters();
    return {{"strips_created", after.StripsCreated - before.StripsCreated},
            {"fades_started", after.FadesStarted - before.FadesStarted}};
}

// A background window closes; its hide and destroy events come once it has gone.
Figures WindowsDestroy(std::int64_t phase) {
    Scene scene(20, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    model.MoveCursor(0, 4 * kSecond);
    model.ShowTooltips(phase, 4 * kSecond, 5);
    const WindowHandle closing = Scene::Window(10);
    const std::int64_t closed = kSettle + phase + 7000;
    model.At(closed, [&] {
        scene.desktop.DestroyWindow(closing);
        model.Raise(WindowEventKind::Hide, closing);
        model.Raise(WindowEventKind::Destroy, closing);
    });
    int passes = 0;
    bool gone = false;
    model.AfterPass = [&] {
        std::size_t at = 0;
        if (model.NowUs() >= closed && !gone) {
            ++passes;
            gone = !model.List().Find(closing, at);
        }
    };
    model.Run(4 * kSecond);
    return {{"passes_until_gone", gone ? Figure(passes) : Figure()}};
}

struct Scenario {
    const char* name;
    Figures (*run)(std::int64_t phase);
    std::vector<std::string> figures;  // in the order printed
};

constexpr std::int64_t kPhases[] = {0, 5300, 11100};

// Runs a scenario at three phases of the tick and prints the median of each
// figure. The median would hide one phase that failed, so a figure that is
// never or missing in any run fails the scenario; false then, with the
// scenario, the figure and the phase named on stderr.
bool RunScenario(const Scenario& scenario) {
    std::vector<Figures> runs;
    for (const std::int64_t phase : kPhases) {
        runs.push_back(scenario.run(phase));
    }
    bool ok = true;
    std::string line = std::string(scenario.name) + ":";
    for (const auto& name : scenario.figures) {
        std::vector<double> values;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto found = runs[i].find(name);
            const char* problem = found == runs[i].end() ? "missing" : !found->second ? "never" : nullptr;
            if (problem != nullptr) {
                std::fprintf(stderr, "FAILED %s: %s is %s in the run at phase %lld us\n", scenario.name, name.c_str(),
                             problem, static_cast<long long>(kPhases[i]));
                ok = false;
            } else {
                values.push_back(*found->second);
            }
        }
        std::string value = "never";
        if (values.size() == runs.size()) {
            std::sort(values.begin(), values.end());
            char text[32];
            std::snprintf(text, sizeof text, "%g", values[values.size() / 2]);
            value = text;
        }
        line += " " + name + "=" + value;
    }
    std::printf("%s\n", line.c_str());
    return ok;
}

}  // namespace
}  // namespace core

int main() {
    using namespace core;
    const Scenario scenarios[] = {
        {"windows-still",
         WindowsStill,
         {"engine_wakeups_per_s", "passes_per_s", "listener_wakeups_per_s", "placements_per_s"}},
        {"wine-still", WineStill, {"engine_wakeups_per_s", "passes_per_s"}},
        {"windows-drag", WindowsDrag, {"max_passes_per_16ms", "max_follow_ms"}},
        {"windows-band", WindowsBand, {"attempts", "placements_per_s_after"}},
        {"raise-bottom-300", RaiseBottom300, {"placements"}},
        {"desktop-switch", DesktopSwitch, {"strips_created", "fades_started"}},
        {"windows-destroy", WindowsDestroy, {"passes_until_gone"}},
    };
    int failed = 0;
    for (const Scenario& scenario : scenarios) {
        failed += RunScenario(scenario) ? 0 : 1;
    }
    if (failed > 0) {
        std::fprintf(stderr, "FAILED: %d scenario(s) with a figure that is never or missing\n", failed);
        return 1;
    }
    return 0;
}
