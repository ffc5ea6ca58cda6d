/*
 * Plays the operating system for the engine loop in simulated time. Steps are queued with At, and
 * Run hands control to RunEngineLoop, which calls back into Wait and RunPass. Wait is the one
 * place where the clock moves and steps run. A step changes the desktop and raises events; Raise
 * filters them and gathers their news, which the next return from Wait delivers. A pass itself
 * takes no simulated time.
 */
#include "tests/core/windows_model.h"

#include <array>

#include "core/window_rules.h"

namespace core {

namespace {
constexpr std::uint32_t kTooltipStyle = 0x80000000;    // a bare popup
constexpr std::uint32_t kTooltipExStyle = 0x00000088;  // tool window, topmost
}  // namespace

WindowsModel::WindowsModel(SimDesktop& desktop, const ShadowSettings& settings, WaitClock clock)
    : fDesktop(desktop), fSettings(settings), fClock(clock), fList(desktop, settings) {}

void WindowsModel::At(std::int64_t us, std::function<void()> step) {
    fSteps.emplace(us, std::move(step));
}

void WindowsModel::Raise(WindowEventKind kind, WindowHandle window, bool whole_window) {
    if (kind == WindowEventKind::Location && !fHooks.LocationWanted()) {
        return;  // not hooked: the system does not even wake the listener
    }
    // Events raised at one moment reach the listener in one wake-up.
    if (fLastListenerWakeUs != fNowUs) {
        ++fListenerWakeups;
        fLastListenerWakeUs = fNowUs;
    }
    // For a caret, the cursor or a part of a window the other facts keep their defaults, and the
    // handle is not looked up, so it may be 0.
    WindowEventFacts facts;
    facts.Kind = kind;
    facts.WholeWindow = whole_window;
    if (whole_window) {
        std::array<char16_t, ClassNameCapacity> name{};
        const std::size_t length = fDesktop.ClassName(window, name);
        // No class name means the window is already gone, as when Hide and Destroy arrive after
        // its destruction.
        facts.Exists = length > 0;
        facts.TopLevel = true;
        const std::u16string_view class_name(name.data(), length);
        // The strips are the only windows of this process on the desktop.
        facts.Own = SameClassName(class_name, StripClassName);
        // A window is created before it is shown, so at Create it is judged as if it were visible
        // already. Otherwise the default rules would turn down every new window.
        const std::uint32_t shown = kind == WindowEventKind::Create ? style::Visible : 0;
        facts.CouldCarryShadow = facts.Exists && AcceptWindow(class_name, fDesktop.Style(window) | shown,
                                                              fDesktop.ExStyle(window), fSettings);
        // Has to be asked before Apply below changes the memory for this same window.
        facts.KnownIrrelevant = fIrrelevant.Contains(window);
    }
    const EventVerdict verdict = FilterWindowEvent(facts);
    fIrrelevant.Apply(verdict.Remember, window);
    fHooks.OnEvent(kind);
    // News without a wake bit does not end a wait; it stays here and goes out with the next one.
    fNews |= verdict.News;
    if ((verdict.News & news::WakeMask) != 0) {
        fWake = true;
    }
}

void WindowsModel::Run(std::int64_t until_us) {
    fUntilUs = until_us;
    RunEngineLoop(*this, fDesktop, fPacer);
}

std::uint32_t WindowsModel::Wait(const EngineWait& wait) {
    std::int64_t deadline = fNowUs + wait.Ms * 1000;
    if (!wait.Precise && fClock == WaitClock::Ticks) {
        // Rounds up to a whole tick: a deadline of 20000 becomes 31250, and one already on a tick,
        // such as 15625, stays.
        deadline = (deadline + kTickUs - 1) / kTickUs * kTickUs;
    }
    // An event that came during the pass ends an ordinary wait at once.
    bool woken = !wait.Precise && fWake;
    while (!woken && !fSteps.empty() && fSteps.begin()->first <= deadline && fSteps.begin()->first <= fUntilUs) {
        // Taken out of the queue before it runs, so a step may queue further steps itself.
        auto step = fSteps.extract(fSteps.begin());
        // A step queued for a time already past runs now; the clock does not go back.
        fNowUs = std::max(fNowUs, step.key());
        step.mapped()();
        woken = !wait.Precise && fWake;
    }
    if (!woken) {
        // Only a wait that was not cut short runs to its deadline, and never past the end of the
        // run. After a wake-up the clock stays at the event that caused it.
        fNowUs = std::max(fNowUs, std::min(deadline, fUntilUs));
    }
    ++fEngineWakeups;
    fWake = false;
    return std::exchange(fNews, 0u);
}

bool WindowsModel::RunPass(bool& changed) {
    changed = fList.Update();
    fPassTimesUs.push_back(fNowUs);
    if (AfterPass) {
        AfterPass();
    }
    return true;
}

void WindowsModel::MoveCursor(std::int64_t from_us, std::int64_t to_us) {
    // The end time is left out: from 0 to 3000 gives events at 0, 1000 and 2000.
    for (std::int64_t t = from_us; t < to_us; t += 1000) {
        At(t, [this] { Raise(WindowEventKind::Location, 0, false); });
    }
}

void WindowsModel::ShowTooltips(std::int64_t from_us, std::int64_t to_us, int per_second, std::int64_t shown_us) {
    // Needs a rate from 1 to 1000000. The division drops the remainder, so 3 per second means one
    // every 333333 microseconds.
    const std::int64_t every = 1000000 / per_second;
    for (std::int64_t t = from_us; t < to_us; t += every) {
        // Drawn while queuing, so both steps below share one handle and overlapping tooltips stay
        // apart.
        const WindowHandle tooltip = fNextTooltip++;
        At(t, [this, tooltip] {
            fDesktop.AddWindowOnTop({.Handle = tooltip,
                                     .ClassName = u"tooltips_class32",
                                     .Style = kTooltipStyle,
                                     .ExStyle = kTooltipExStyle,
                                     .WindowRect = {10, 10, 110, 30},
                                     .ClientRect = {0, 0, 100, 20}});
            Raise(WindowEventKind::Create, tooltip);
            // Set between the two events, so Create finds the tooltip hidden and Show finds it
            // visible.
            fDesktop.Window(tooltip).Style |= style::Visible;
            Raise(WindowEventKind::Show, tooltip);
        });
        At(t + shown_us, [this, tooltip] {
            fDesktop.DestroyWindow(tooltip);
            Raise(WindowEventKind::Hide, tooltip);
            Raise(WindowEventKind::Destroy, tooltip);
        });
    }
}

void WindowsModel::Drag(WindowHandle window, std::int64_t from_us, std::int64_t to_us) {
    At(from_us, [this, window] { Raise(WindowEventKind::MoveSizeStart, window); });
    // The first move comes a millisecond after the start event and the last before to_us: a drag
    // from 0 to 5000 moves the window four pixels.
    for (std::int64_t t = from_us + 1000; t < to_us; t += 1000) {
        At(t, [this, window] {
            Rect& rect = fDesktop.Window(window).WindowRect;
            rect.left += 1;
            rect.right += 1;
            Raise(WindowEventKind::Location, window);
            Raise(WindowEventKind::Location, 0, false);  // the cursor moves along
        });
    }
    At(to_us, [this, window] { Raise(WindowEventKind::MoveSizeEnd, window); });
}

}  // namespace core
