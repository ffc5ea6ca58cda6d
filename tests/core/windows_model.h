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
#include "core/window_event_listener.h"
#include "tests/core/sim_desktop.h"

namespace core {

// How the simulated system ends an ordinary timed wait.
enum class WaitClock {
    Exact,  // on time, as under Wine
    Ticks,  // at the next timer tick, every 15.625 ms, as Windows does by default
};

// Real Windows as the engine meets it, in simulated time: the engine's own
// loop and pacer over a simulated desktop, the program's own listener fed the
// events that Windows raises for what happens (windows_model.cpp lists them,
// each with where the fact comes from), waits that round up to the timer
// tick, and scenario steps at given times. Nothing runs on its own: Run
// advances the clock.
class WindowsModel final : public EngineHost {
public:
    static constexpr std::int64_t kTickUs = 15625;

    WindowsModel(SimDesktop& desktop, const ShadowSettings& settings, WaitClock clock);
    ~WindowsModel() override;

    // A scenario step at `us` microseconds; steps at one time run in the
    // order they were given.
    void At(std::int64_t us, std::function<void()> step);
    // The system raises an event now; the listener hears it if it hooked it.
    void Raise(std::uint32_t event, WindowHandle window, std::int32_t object = winevent::ObjectWindow);
    // Runs the engine until `us`.
    void Run(std::int64_t until_us);

    std::int64_t NowUs() const { return fNowUs; }
    TVisibleWindowItemList& List() { return fList; }
    const PassPacer& Pacer() const { return fPacer; }

    // Counted from the start, for the figures.
    int EngineWakeups() const { return fEngineWakeups; }
    int ListenerWakeups() const { return fListenerWakeups; }
    const std::vector<std::int64_t>& PassTimesUs() const { return fPassTimesUs; }
    // Runs after every pass, at its time.
    std::function<void()> AfterPass;

    // What happens on a real desktop, each with the events Windows raises for it.
    // The cursor moving: a location event every millisecond, from `from_us` to `to_us`.
    void MoveCursor(std::int64_t from_us, std::int64_t to_us);
    // Tooltips of other programs, each made and shown, then hidden and
    // destroyed `shown_us` later, its last events arriving once it is gone.
    void ShowTooltips(std::int64_t from_us, std::int64_t to_us, int per_second, std::int64_t shown_us = 100000);
    // The user drags `window` with the mouse: the system's move loop, a move
    // of one pixel and its location event every millisecond.
    void Drag(WindowHandle window, std::int64_t from_us, std::int64_t to_us);
    // Now: a window moved or sized without the move loop (a program placing
    // it, a keyboard snap, maximize and restore).
    void MoveWindow(WindowHandle window, const Rect& rect);
    // Now: a window restacked directly above `below` without being activated.
    void RestackAbove(WindowHandle window, WindowHandle below);
    // Now: "always on top" switched on or off.
    void SetTopmost(WindowHandle window, bool topmost);
    // Now: the user activates a window: it comes to the top and to the foreground.
    void Activate(WindowHandle window);
    // Now: a window closes; its hide and destroy events come once it has gone.
    void Close(WindowHandle window);
    // Now: a window cloaked (another virtual desktop) or back.
    void Cloak(WindowHandle window, bool cloaked);

    // EngineHost
    std::int64_t NowMs() override { return fNowUs / 1000; }
    std::uint32_t Wait(const EngineWait& wait) override;
    bool RunPass(PassReport& report) override;
    bool StopRequested() override { return fNowUs >= fUntilUs; }

private:
    SimDesktop& fDesktop;
    const ShadowSettings& fSettings;
    WaitClock fClock;
    TVisibleWindowItemList fList;
    PassPacer fPacer;
    WindowEventListener fListener;

    std::int64_t fNowUs = 0;
    std::int64_t fUntilUs = 0;
    std::multimap<std::int64_t, std::function<void()>> fSteps;
    std::uint32_t fNews = 0;
    bool fWake = false;
    std::uint32_t fWakeOn = news::WakeMask;  // as the engine's current wait asks

    int fEngineWakeups = 0;
    int fListenerWakeups = 0;
    std::int64_t fLastListenerWakeUs = -1;
    std::vector<std::int64_t> fPassTimesUs;
    WindowHandle fNextTooltip = 0x60000000;
};

}  // namespace core
