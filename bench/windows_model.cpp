// The engine over a model of real Windows: each scenario runs three times
// (the engine starting at three phases of the timer tick) and prints the
// median of each figure, one line per scenario. A figure that never came
// about in any run is no figure: the run names it and ends with a failure.
#include <algorithm>
#include <functional>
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
// Model time is in microseconds, and Run, At and Drag take moments on that clock, not durations.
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
            // Ten columns by ten rows; from window 100 on, the grid repeats and windows lie
            // exactly over earlier ones.
            const std::int32_t y = (i / 10 % 10) * 50;
            desktop.AddWindow({.Handle = Window(i),
                               .ClassName = u"Notepad",
                               .Style = kSizable,
                               .WindowRect = {x, y, x + 400, y + 300},
                               .ClientRect = {0, 0, 384, 261}});
        }
        desktop.SetForeground(Window(0));
        // Built only once the desktop is filled and has a foreground window. As the last member it
        // is also destroyed first, before the desktop and settings it was given.
        model = std::make_unique<WindowsModel>(desktop, settings, clock);
    }
    static WindowHandle Window(int i) { return kFirstWindow + static_cast<WindowHandle>(i); }

    SimDesktop desktop;
    ShadowSettings settings;
    std::unique_ptr<WindowsModel> model;
};

// Events and passes between two moments of a run.
struct Span {
    // Copies the running totals as they stand now. Figures come from subtracting an earlier Span
    // from a later one, which removes whatever happened while the scene settled.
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

// Takes the closing snapshot itself, so it must be called right after the measured Run, with
// seconds equal to the model time since from was taken.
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
    // From 2 s + phase to 12 s + phase is 10 s at every phase, hence the divisor.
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

// A game on the whole screen in front for ten seconds, with PauseFullScreen
// on: what the engine costs while it holds every shadow back. Windows
// announces the game's coming; Wine does not, and a look finds it.
Figures FullScreenInFront(std::int64_t phase, WaitClock clock) {
    Scene scene(20, clock);
    scene.settings.PauseFullScreen = true;
    WindowsModel& model = *scene.model;
    const bool windows = clock == WaitClock::Ticks;
    if (windows) {
        model.MoveCursor(0, 13 * kSecond);
        model.ShowTooltips(phase, 13 * kSecond, 5);
    }
    constexpr WindowHandle kGame = 0x9000;
    model.At(kSettle + phase, [&] {
        scene.desktop.AddWindowOnTop({.Handle = kGame,
                                      .ClassName = u"GameWindow",
                                      .Style = 0x96000000,
                                      .WindowRect = {0, 0, 1920, 1080},
                                      .ClientRect = {0, 0, 1920, 1080}});
        if (windows) {
            model.Activate(kGame);
        } else {
            scene.desktop.Raise(kGame);
            scene.desktop.SetForeground(kGame);
        }
    });
    model.Run(kSettle + phase + kSecond);
    const Span from(model, scene.desktop);
    model.Run(kSettle + phase + 11 * kSecond);
    // No figure when the shadows were not held back at all.
    const bool paused = model.List().PausedFor() == kGame;
    return {{"engine_wakeups_per_s", paused ? StillFigures(scene, from, 10.0)["engine_wakeups_per_s"] : Figure()},
            {"passes_per_s", StillFigures(scene, from, 10.0)["passes_per_s"]}};
}

Figures WindowsFullScreen(std::int64_t phase) { return FullScreenInFront(phase, WaitClock::Ticks); }
Figures WineFullScreen(std::int64_t phase) { return FullScreenInFront(phase, WaitClock::Exact); }

// One program restyles its own background window once a second (its
// caption off, then on), which no event tells: the passes find it; looks at
// the foreground window, which would see nothing of it, are not kept up.
Figures WindowsSelfRestyling(std::int64_t phase) {
    Scene scene(20, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    const WindowHandle restyled = Scene::Window(9);
    model.MoveCursor(0, 32 * kSecond);
    model.ShowTooltips(phase, 32 * kSecond, 5);
    for (std::int64_t t = kSettle + 500000; t < 32 * kSecond; t += kSecond) {
        model.At(t + phase, [&] { scene.desktop.Window(restyled).Style ^= 0x00C00000; });
    }
    model.Run(kSettle + phase);
    const int placements = scene.desktop.Counters().Placements;
    const Span from(model, scene.desktop);
    model.Run(32 * kSecond + phase);
    const Span to(model, scene.desktop);
    // No figure where the restyle changed nothing the engine shows.
    const bool seen = to.placements > placements || scene.desktop.Counters().StripsHidden > 0;
    return {{"engine_wakeups_per_s", seen ? Figure((to.wakeups - from.wakeups) / 30.0) : Figure()},
            {"passes_per_s", static_cast<double>(to.passes - from.passes) / 30.0}};
}

// The foreground window dragged by the user; `ours`: Sombrix's own settings
// window, on top of the others.
Figures Drag(std::int64_t phase, bool ours) {
    Scene scene(20, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    WindowHandle dragged = Scene::Window(0);
    if (ours) {
        dragged = 0x900;
        scene.desktop.AddWindowOnTop({.Handle = dragged,
                                      .ClassName = u"TFormProperty",
                                      .Style = kSizable,
                                      .WindowRect = {300, 200, 760, 680},
                                      .ClientRect = {0, 0, 444, 441},
                                      .ProcessId = SimDesktop::kOwnProcessId});
        scene.desktop.SetForeground(dragged);
    }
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

// Whether a window's strips are where it is now: the top strip at its
// rectangle, all of them directly beneath it.
bool Followed(Scene& scene, WindowHandle window) {
    std::size_t at = 0;
    if (!scene.model->List().Find(window, at)) {
        return false;
    }
    const TVisibleWindowItem& item = scene.model->List().GetVisibleWindowItem(at);
    const ShadowStrip* top = item.FormShadow(StripSide::Top);
    if (top == nullptr) {
        return false;
    }
    const std::int32_t offset = scene.settings.ShadowSize - scene.settings.InnerShift;
    const Rect& strip = scene.desktop.Window(top->Handle()).WindowRect;
    const Rect& rect = scene.desktop.Window(window).WindowRect;
    if (strip.left + offset != rect.left || strip.top + offset != rect.top) {
        return false;
    }
    // Beneath it: the first window shown below it is one of its strips.
    const std::vector<WindowHandle> order = scene.desktop.ZOrder();
    auto below = std::find(order.begin(), order.end(), window);
    while (below != order.end() && ++below != order.end() && !scene.desktop.IsShown(*below)) {
    }
    if (below == order.end()) {
        return false;
    }
    for (const StripSide side : {StripSide::Top, StripSide::Bottom, StripSide::Left, StripSide::Right}) {
        if (const ShadowStrip* s = item.FormShadow(side); s != nullptr && s->Handle() == *below) {
            return true;
        }
    }
    return false;
}

// Changes at the given times, each followed (its strips caught up) before
// the next: the longest wait from a change to the pass that shows it. One
// change never followed makes the figure "never".
Figure MaxFollowMs(Scene& scene, const std::vector<std::int64_t>& times, const std::function<void(int)>& change,
                   const std::function<WindowHandle(int)>& changed, std::int64_t until) {
    WindowsModel& model = *scene.model;
    int pending = -1;
    std::int64_t since = 0;
    bool missed = false;
    Figure longest = 0.0;
    for (int k = 0; k < static_cast<int>(times.size()); ++k) {
        model.At(times[k], [&, k] {
            missed = missed || pending >= 0;
            change(k);
            pending = k;
            since = times[k];
        });
    }
    model.AfterPass = [&] {
        if (pending >= 0 && Followed(scene, changed(pending))) {
            longest = std::max(*longest, (model.NowUs() - since) / 1000.0);
            pending = -1;
        }
    };
    model.Run(until);
    model.AfterPass = nullptr;
    return missed || pending >= 0 ? Figure() : longest;
}

std::vector<std::int64_t> Every(std::int64_t from, std::int64_t gap, int count) {
    std::vector<std::int64_t> times;
    for (int k = 0; k < count; ++k) {
        times.push_back(from + k * gap);
    }
    return times;
}

// The foreground window snapped by the keyboard (Win+Arrow, no move loop),
// from one half of its monitor to the other, five times a second. (Within
// the monitor: a strip its edge cuts to nothing is hidden, and would never
// be seen to follow.)
Figures WindowsSnap(std::int64_t phase) {
    Scene scene(20, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    const WindowHandle snapped = Scene::Window(0);
    model.MoveCursor(0, 5 * kSecond);
    model.ShowTooltips(phase, 5 * kSecond, 5);
    model.Run(kSettle + phase);
    const auto times = Every(kSettle + phase + 3300, kSecond / 5, 10);
    const Figure follow = MaxFollowMs(
        scene, times,
        [&](int k) { model.MoveWindow(snapped, k % 2 == 0 ? Rect{30, 30, 950, 1000} : Rect{970, 30, 1890, 1000}); },
        [&](int) { return snapped; }, 5 * kSecond);
    return {{"max_follow_ms", follow}};
}

// A background window placed by its program, ten times a second.
Figures WindowsProgramMove(std::int64_t phase) {
    Scene scene(20, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    const WindowHandle placed = Scene::Window(17);  // well inside its monitor
    model.MoveCursor(0, 5 * kSecond);
    model.ShowTooltips(phase, 5 * kSecond, 5);
    model.Run(kSettle + phase);
    const Rect first = scene.desktop.Window(placed).WindowRect;
    const auto times = Every(kSettle + phase + 7100, kSecond / 10, 20);
    const Figure follow = MaxFollowMs(
        scene, times,
        [&](int k) {
            Rect rect = first;
            rect.left += 40 * (k % 2 + 1);
            rect.right += 40 * (k % 2 + 1);
            rect.top += 25 * (k % 3);
            rect.bottom += 25 * (k % 3);
            model.MoveWindow(placed, rect);
        },
        [&](int) { return placed; }, 5 * kSecond);
    return {{"max_follow_ms", follow}};
}

// Background windows raised above another without being activated (a
// window switcher's preview, a program bringing its window up).
Figures WindowsRestack(std::int64_t phase) {
    constexpr int kWindows = 20;
    Scene scene(kWindows, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    model.MoveCursor(0, 5 * kSecond);
    model.ShowTooltips(phase, 5 * kSecond, 5);
    model.Run(kSettle + phase);
    // Windows 19 to 11, each above window 1 (not 10: at the monitor's left
    // edge its top strip is cut, and is not where the check looks).
    const auto raised = [](int k) { return Scene::Window(kWindows - 1 - k); };
    const auto times = Every(kSettle + phase + 2900, kSecond / 4, 9);
    const Figure follow = MaxFollowMs(
        scene, times, [&](int k) { model.RestackAbove(raised(k), Scene::Window(1)); }, raised, 5 * kSecond);
    return {{"max_follow_ms", follow}};
}

// Whether a strip lies above a window that its own window lies beneath:
// the shadow drawn over a window that should cover it.
bool AStripLiesTooHigh(Scene& scene) {
    const std::vector<WindowHandle> order = scene.desktop.ZOrder();
    std::map<WindowHandle, std::size_t> position;
    for (std::size_t i = 0; i < order.size(); ++i) {
        position[order[i]] = i;
    }
    for (std::size_t i = 0; i < scene.model->List().Count(); ++i) {
        const TVisibleWindowItem& item = scene.model->List().GetVisibleWindowItem(i);
        const auto window = position.find(item.Handle());
        if (window == position.end()) {
            continue;
        }
        for (const StripSide side : {StripSide::Top, StripSide::Bottom, StripSide::Left, StripSide::Right}) {
            const ShadowStrip* strip = item.FormShadow(side);
            if (strip == nullptr || !scene.desktop.IsShown(strip->Handle())) {
                continue;
            }
            // Any window of others between the strip above and its window below.
            for (std::size_t at = position[strip->Handle()] + 1; at < window->second; ++at) {
                const SimWindow& between = scene.desktop.Window(order[at]);
                if (between.ProcessId != SimDesktop::kOwnProcessId && scene.desktop.IsShown(order[at])) {
                    return true;
                }
            }
        }
    }
    return false;
}

// A window on top ("always on top") switched off while another topmost
// window lies above it: its strips, topmost with it, must not stay above
// the windows that now cover it.
Figures WindowsTopmostOff(std::int64_t phase) {
    Scene scene(20, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    const WindowHandle pinned = Scene::Window(4);
    scene.desktop.SetTopmost(Scene::Window(0), true);
    scene.desktop.SetTopmost(pinned, true);
    scene.desktop.StackBelow(pinned, Scene::Window(0));
    model.MoveCursor(0, 4 * kSecond);
    model.ShowTooltips(phase, 4 * kSecond, 5);
    model.Run(kSettle + phase);
    const std::int64_t off = kSettle + phase + 4700;
    Figure above_ms;
    bool off_done = false;
    model.At(off, [&] {
        model.SetTopmost(pinned, false);
        off_done = true;
    });
    model.AfterPass = [&] {
        if (off_done && !above_ms && !AStripLiesTooHigh(scene)) {
            above_ms = (model.NowUs() - off) / 1000.0;
        }
    };
    model.Run(4 * kSecond);
    return {{"strip_above_ms", above_ms}};
}

// One program moves its own background window by a pixel once a second (a
// clock, a player): the engine must not stay awake for it.
Figures WindowsSelfChanging(std::int64_t phase) {
    Scene scene(20, WaitClock::Ticks);
    WindowsModel& model = *scene.model;
    const WindowHandle ticking = Scene::Window(9);
    model.MoveCursor(0, 12 * kSecond);
    model.ShowTooltips(phase, 12 * kSecond, 5);
    for (std::int64_t t = kSettle + 500000; t < 12 * kSecond; t += kSecond) {
        model.At(t + phase, [&] {
            Rect rect = scene.desktop.Window(ticking).WindowRect;
            rect.left += 1;
            rect.right += 1;
            model.MoveWindow(ticking, rect);
        });
    }
    model.Run(kSettle + phase);
    const Span from(model, scene.desktop);
    model.Run(12 * kSecond + phase);
    const Span to(model, scene.desktop);
    return {{"engine_wakeups_per_s", (to.wakeups - from.wakeups) / 10.0},
            {"passes_per_s", static_cast<double>(to.passes - from.passes) / 10.0}};
}

Figures WindowsDrag(std::int64_t phase) { return Drag(phase, false); }
Figures WindowsOwnDrag(std::int64_t phase) { return Drag(phase, true); }

// One window of a higher z-order band (an on-screen keyboard) at the top:
// its strips land above it instead of beneath.
Figures WindowsBand(std::int64_t phase) {
    constexpr int kWindows = 20;
    Scene scene(kWindows, WaitClock::Ticks);
    // Set before the first Run, so that the engine's first pass already meets the window in its
    // higher band.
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
    model.At(raised, [&] { model.Activate(bottom); });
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
            model.Cloak(Scene::Window(i), cloaked);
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
    model.At(closed, [&] { model.Close(closing); });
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
        {"windows-full-screen", WindowsFullScreen, {"engine_wakeups_per_s", "passes_per_s"}},
        {"wine-full-screen", WineFullScreen, {"engine_wakeups_per_s", "passes_per_s"}},
        {"windows-snap", WindowsSnap, {"max_follow_ms"}},
        {"windows-program-move", WindowsProgramMove, {"max_follow_ms"}},
        {"windows-restack", WindowsRestack, {"max_follow_ms"}},
        {"windows-topmost-off", WindowsTopmostOff, {"strip_above_ms"}},
        {"windows-self-changing", WindowsSelfChanging, {"engine_wakeups_per_s", "passes_per_s"}},
        {"windows-self-restyling", WindowsSelfRestyling, {"engine_wakeups_per_s", "passes_per_s"}},
        {"windows-own-drag", WindowsOwnDrag, {"max_passes_per_16ms", "max_follow_ms"}},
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
