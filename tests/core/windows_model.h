#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/engine_loop.h"
#include "core/pass_pacer.h"
#include "core/shadow_settings.h"
#include "core/visible_window_item_list.h"
#include "core/window_event.h"
#include "tests/core/sim_desktop.h"

namespace core {

// How the simulated system ends an ordinary timed wait.
enum class WaitClock {
    Exact,  // on time, as under Wine
    Ticks,  // at the next timer tick, every 15.625 ms, as Windows does by default
};

// Real Windows as the engine meets it, in simulated time: the engine's own
// loop and pacer over a simulated desktop, a listener that hears only the
// events it has hooked and filters them as the program's does, waits that
// round up to the timer tick, and scenario steps at given times. Nothing
// runs on its own: Run advances the clock.
class WindowsModel final : public EngineHost {
public:
    static constexpr std::int64_t kTickUs = 15625;

    WindowsModel(SimDesktop& desktop, const ShadowSettings& settings, WaitClock clock);

    // A scenario step at `us` microseconds; steps at one time run in the
    // order they were given.
    void At(std::int64_t us, std::function<void()> step);
    // The system raises an event now (the listener hears it if hooked).
    // `whole_window` false: a caret, the cursor, a part of a window.
    void Raise(WindowEventKind kind, WindowHandle window, bool whole_window = true);
    // Runs the engine until `us`.
    void Run(std::int64_t until_us);

    std::int64_t NowUs() const { return fNowUs; }
    TVisibleWindowItemList& List() { return fList; }
    const PassPacer& Pacer() const { return fPacer; }
    bool LocationHooked() const { return fHooks.LocationWanted(); }

    // Counted from the start, for the figures.
    int EngineWakeups() const { return fEngineWakeups; }
    int ListenerWakeups() const { return fListenerWakeups; }
    const std::vector<std::int64_t>& PassTimesUs() const { return fPassTimesUs; }
    // Runs after every pass, at its time.
    std::function<void()> AfterPass;

    // Traffic of a real desktop, from `from_us` to `to_us`.
    // The cursor moving: a location event every millisecond.
    void MoveCursor(std::int64_t from_us, std::int64_t to_us);
    // Tooltips of other programs, each made and shown, then hidden and
    // destroyed `shown_us` later, its last events arriving once it is gone.
    void ShowTooltips(std::int64_t from_us, std::int64_t to_us, int per_second, std::int64_t shown_us = 100000);
    // The user drags `window` with the mouse: the system's move loop, a move
    // of one pixel and its location event every millisecond.
    void Drag(WindowHandle window, std::int64_t from_us, std::int64_t to_us);

    // EngineHost
    std::int64_t NowMs() override { return fNowUs / 1000; }
    std::uint32_t Wait(const EngineWait& wait) override;
    bool RunPass(bool& changed) override;
    bool StopRequested() override { return fNowUs >= fUntilUs; }

private:
    SimDesktop& fDesktop;
    const ShadowSettings& fSettings;
    WaitClock fClock;
    TVisibleWindowItemList fList;
    PassPacer fPacer;
    EventHooks fHooks;
    IrrelevantWindows fIrrelevant;

    std::int64_t fNowUs = 0;
    std::int64_t fUntilUs = 0;
    std::multimap<std::int64_t, std::function<void()>> fSteps;
    std::uint32_t fNews = 0;
    bool fWake = false;

    int fEngineWakeups = 0;
    int fListenerWakeups = 0;
    std::int64_t fLastListenerWakeUs = -1;
    std::vector<std::int64_t> fPassTimesUs;
    WindowHandle fNextTooltip = 0x60000000;
};

}  // namespace core
