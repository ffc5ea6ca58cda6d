#include "tests/core/windows_model.h"

#include <algorithm>

namespace core {

// The events Windows raises for what happens on the desktop, as this model
// raises them. Where the truth is not known, the model takes the side that
// costs the engine most: the event it would want is not raised, the traffic
// it must drop is.
//
// - A window object created, destroyed, shown or hidden: EVENT_OBJECT_CREATE,
//   _DESTROY, _SHOW, _HIDE (Microsoft's "Event Constants" page). Destroy and
//   hide may arrive after the window has gone, as out-of-context events are
//   delivered later than they are raised ("In-Context and Out-of-Context Hook
//   Functions"; seen in traces of closing windows).
// - A window moved or sized, whatever moved it (a drag, a keyboard snap,
//   maximize, its program): EVENT_OBJECT_LOCATIONCHANGE for the window
//   itself, OBJID_WINDOW ("Event Constants": sent for caret and window
//   objects, for the top-level object of what changed).
// - The cursor and carets moving: EVENT_OBJECT_LOCATIONCHANGE with
//   OBJID_CURSOR / OBJID_CARET, at mouse rate, to every location hook set
//   (not known how the system thins them out: none is assumed).
// - A drag: EVENT_SYSTEM_MOVESIZESTART, a location change per move,
//   EVENT_SYSTEM_MOVESIZEEND ("Event Constants").
// - A window restacked, made topmost or not, created or destroyed:
//   EVENT_OBJECT_REORDER naming its parent, the desktop window ("Event
//   Constants": "sent by a parent window when the Z-order for the child
//   windows changes"). Whether the restacked window also raises a location
//   change is not documented: it does not here.
// - Activation: EVENT_SYSTEM_FOREGROUND, and the restack as it comes up.
// - A virtual desktop switch: EVENT_OBJECT_CLOAKED / _UNCLOAKED per window.
// - The engine's own strips: the same events, raised in our own process,
//   which the listener hears too (it hooks without WINEVENT_SKIPOWNPROCESS).

namespace {
constexpr std::uint32_t kTooltipStyle = 0x80000000;    // a bare popup
constexpr std::uint32_t kTooltipExStyle = 0x00000088;  // tool window, topmost
}  // namespace

WindowsModel::WindowsModel(SimDesktop& desktop, const ShadowSettings& settings, WaitClock clock)
    : fDesktop(desktop), fSettings(settings), fClock(clock), fList(desktop, settings, &desktop), fListener(desktop, settings) {
    fDesktop.StripEvent = [this](std::uint32_t event, WindowHandle window) { Raise(event, window); };
}

WindowsModel::~WindowsModel() {
    fDesktop.StripEvent = nullptr;
}

void WindowsModel::At(std::int64_t us, std::function<void()> step) {
    fSteps.emplace(us, std::move(step));
}

void WindowsModel::Raise(std::uint32_t event, WindowHandle window, std::int32_t object) {
    const auto hooked = WindowEventListener::Hooked();
    if (std::none_of(hooked.begin(), hooked.end(),
                     [&](const winevent::Range& r) { return event >= r.First && event <= r.Last; })) {
        return;  // not hooked: the system does not even wake the listener
    }
    // Events raised at one moment reach the listener in one wake-up.
    if (fLastListenerWakeUs != fNowUs) {
        ++fListenerWakeups;
        fLastListenerWakeUs = fNowUs;
    }
    const std::uint32_t heard = fListener.Hear(event, window, object, winevent::ChildSelf);
    fNews |= heard;
    if ((heard & fWakeOn) != 0) {
        fWake = true;
    }
}

void WindowsModel::Run(std::int64_t until_us) {
    fUntilUs = until_us;
    RunEngineLoop(*this, fDesktop, fPacer);
}

std::uint32_t WindowsModel::Wait(const EngineWait& wait) {
    fWakeOn = wait.WakeOn;
    std::int64_t deadline = fNowUs + wait.Ms * 1000;
    if (!wait.Precise && fClock == WaitClock::Ticks) {
        deadline = (deadline + kTickUs - 1) / kTickUs * kTickUs;
    }
    // An event that came during the pass ends an ordinary wait at once.
    bool woken = !wait.Precise && fWake;
    while (!woken && !fSteps.empty() && fSteps.begin()->first <= deadline && fSteps.begin()->first <= fUntilUs) {
        auto step = fSteps.extract(fSteps.begin());
        fNowUs = std::max(fNowUs, step.key());
        step.mapped()();
        woken = !wait.Precise && fWake;
    }
    if (!woken) {
        fNowUs = std::max(fNowUs, std::min(deadline, fUntilUs));
    }
    ++fEngineWakeups;
    fWake = false;
    return std::exchange(fNews, 0u);
}

bool WindowsModel::RunPass(PassReport& report) {
    report.Changed = fList.Update();
    report.PausedFor = fList.PausedFor();
    fPassTimesUs.push_back(fNowUs);
    if (AfterPass) {
        AfterPass();
    }
    return true;
}

void WindowsModel::MoveCursor(std::int64_t from_us, std::int64_t to_us) {
    for (std::int64_t t = from_us; t < to_us; t += 1000) {
        At(t, [this] { Raise(winevent::ObjectLocationChange, 0, winevent::ObjectCursor); });
    }
}

void WindowsModel::ShowTooltips(std::int64_t from_us, std::int64_t to_us, int per_second, std::int64_t shown_us) {
    const std::int64_t every = 1000000 / per_second;
    for (std::int64_t t = from_us; t < to_us; t += every) {
        const WindowHandle tooltip = fNextTooltip++;
        At(t, [this, tooltip] {
            fDesktop.AddWindowOnTop({.Handle = tooltip,
                                     .ClassName = u"tooltips_class32",
                                     .Style = kTooltipStyle,
                                     .ExStyle = kTooltipExStyle,
                                     .WindowRect = {10, 10, 110, 30},
                                     .ClientRect = {0, 0, 100, 20}});
            Raise(winevent::ObjectCreate, tooltip);
            Raise(winevent::ObjectReorder, SimDesktop::kDesktopWindow);
            fDesktop.Window(tooltip).Style |= style::Visible;
            Raise(winevent::ObjectShow, tooltip);
        });
        At(t + shown_us, [this, tooltip] { Close(tooltip); });
    }
}

void WindowsModel::Drag(WindowHandle window, std::int64_t from_us, std::int64_t to_us) {
    At(from_us, [this, window] { Raise(winevent::SystemMoveSizeStart, window); });
    for (std::int64_t t = from_us + 1000; t < to_us; t += 1000) {
        At(t, [this, window] {
            Rect rect = fDesktop.Window(window).WindowRect;
            rect.left += 1;
            rect.right += 1;
            MoveWindow(window, rect);
            Raise(winevent::ObjectLocationChange, 0, winevent::ObjectCursor);  // the cursor moves along
        });
    }
    At(to_us, [this, window] { Raise(winevent::SystemMoveSizeEnd, window); });
}

void WindowsModel::MoveWindow(WindowHandle window, const Rect& rect) {
    fDesktop.Window(window).WindowRect = rect;
    Raise(winevent::ObjectLocationChange, window);
}

void WindowsModel::RestackAbove(WindowHandle window, WindowHandle below) {
    fDesktop.StackAbove(window, below);
    Raise(winevent::ObjectReorder, SimDesktop::kDesktopWindow);
}

void WindowsModel::SetTopmost(WindowHandle window, bool topmost) {
    fDesktop.SetTopmost(window, topmost);
    Raise(winevent::ObjectReorder, SimDesktop::kDesktopWindow);
}

void WindowsModel::Activate(WindowHandle window) {
    fDesktop.Raise(window);
    fDesktop.SetForeground(window);
    Raise(winevent::ObjectReorder, SimDesktop::kDesktopWindow);
    Raise(winevent::SystemForeground, window);
}

void WindowsModel::Close(WindowHandle window) {
    fDesktop.DestroyWindow(window);
    Raise(winevent::ObjectReorder, SimDesktop::kDesktopWindow);
    Raise(winevent::ObjectHide, window);
    Raise(winevent::ObjectDestroy, window);
}

void WindowsModel::Cloak(WindowHandle window, bool cloaked) {
    fDesktop.Window(window).Cloaked = cloaked;
    Raise(cloaked ? winevent::ObjectCloaked : winevent::ObjectUncloaked, window);
}

}  // namespace core
