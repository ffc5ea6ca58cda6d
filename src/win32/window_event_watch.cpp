/*
 * Hears window events on a thread of its own and condenses them into news bits for the thread that
 * calls Wait. The constructor starts Listen, which sets the hooks and pumps messages; the system
 * then calls OnEvent on that same thread, and Hear gathers facts for core::FilterWindowEvent to
 * judge. The two threads meet in fNews, which collects the bits, and fWake, which ends a wait
 * early, so both are changed by interlocked calls. The destructor stops the listener and waits for
 * it, so the thread does not outlive the object it uses.
 */
#include "win32/window_event_watch.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/window_rules.h"
#include "win32/trace.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace ui {

namespace {

// Out-of-context hooks call back on the thread that set them: the listener's.
thread_local WindowEventWatch* tWatch = nullptr;

// Asks the listener to take or drop the location hook, outside any callback.
constexpr UINT kHoldHooks = WM_APP + 1;

// Both ends belong to the range, and each range takes a hook of its own.
struct EventRange {
    DWORD first;
    DWORD last;
};
// Always heard, kept narrow: a wide range would wake the listener for every
// selection and focus change inside other programs. Location changes are
// heard only during a drag (EventHooks).
constexpr EventRange kRanges[] = {
    {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
    {EVENT_SYSTEM_MOVESIZESTART, EVENT_SYSTEM_MOVESIZEEND},
    {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND},
    {EVENT_OBJECT_CREATE, EVENT_OBJECT_HIDE},  // create, destroy, show, hide
    {0x8017, 0x8018},                          // EVENT_OBJECT_CLOAKED, EVENT_OBJECT_UNCLOAKED
};

// kind is set only when the answer is true. The events of kRanges and the location change have
// their cases here; an event added to the ranges without one would be dropped in OnEvent.
bool KindOf(DWORD event, core::WindowEventKind& kind) {
    using K = core::WindowEventKind;
    switch (event) {
        case EVENT_SYSTEM_FOREGROUND:
            kind = K::Foreground;
            return true;
        case EVENT_SYSTEM_MOVESIZESTART:
            kind = K::MoveSizeStart;
            return true;
        case EVENT_SYSTEM_MOVESIZEEND:
            kind = K::MoveSizeEnd;
            return true;
        case EVENT_SYSTEM_MINIMIZESTART:
            kind = K::MinimizeStart;
            return true;
        case EVENT_SYSTEM_MINIMIZEEND:
            kind = K::MinimizeEnd;
            return true;
        case EVENT_OBJECT_CREATE:
            kind = K::Create;
            return true;
        case EVENT_OBJECT_DESTROY:
            kind = K::Destroy;
            return true;
        case EVENT_OBJECT_SHOW:
            kind = K::Show;
            return true;
        case EVENT_OBJECT_HIDE:
            kind = K::Hide;
            return true;
        case EVENT_OBJECT_LOCATIONCHANGE:
            kind = K::Location;
            return true;
        case 0x8017:
            kind = K::Cloaked;
            return true;
        case 0x8018:
            kind = K::Uncloaked;
            return true;
        default:
            return false;
    }
}

WinEventHook HookRange(DWORD first, DWORD last, WINEVENTPROC proc) {
    // Our own windows (the strips above all) are moved by us: no news.
    WinEventHook hook(
        ::SetWinEventHook(first, last, nullptr, proc, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
    // The empty hook is still returned: Listen leaves it out and goes on with the other ranges.
    if (!hook) {
        TraceError(u"SetWinEventHook", ::GetLastError());
    }
    return hook;
}

}  // namespace

// Without the listener the engine still runs, on its own timing alone.
WindowEventWatch::WindowEventWatch(const core::ShadowSettings& rules)
    : fRules(rules),
      fListening(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      fPreciseTimer(::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                             TIMER_MODIFY_STATE | SYNCHRONIZE)) {
    if (!fPreciseTimer) {
        // Older systems know no such timer: precise waits end at a tick.
        TraceError(u"WindowEventWatch: CreateWaitableTimerExW", ::GetLastError());
    }
    if (!fListening) {
        TraceError(u"WindowEventWatch: CreateEventW", ::GetLastError());
        return;
    }
    // Started in the body and not in the initialiser list, so the members are complete before the
    // new thread uses them.
    fListener.Reset(::CreateThread(nullptr, 0, &WindowEventWatch::Listen, this, 0, &fListenerId));
    if (fListener) {
        // Until its queue exists, the listener could not be told to stop.
        const HANDLE waits[] = {fListening.Get(), fListener.Get()};
        ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    } else {
        TraceError(u"WindowEventWatch: CreateThread", ::GetLastError());
    }
}

WindowEventWatch::~WindowEventWatch() {
    // WM_QUIT makes GetMessageW in Listen return 0, which ends its loop.
    if (fListener) {
        ::PostThreadMessageW(fListenerId, WM_QUIT, 0, 0);
        ::WaitForSingleObject(fListener.Get(), INFINITE);
    }
}

DWORD WINAPI WindowEventWatch::Listen(void* self) {
    auto* watch = static_cast<WindowEventWatch*>(self);
    tWatch = watch;
    std::vector<WinEventHook> hooks;
    for (const auto& range : kRanges) {
        if (WinEventHook hook = HookRange(range.first, range.last, &WindowEventWatch::OnEvent)) {
            hooks.push_back(std::move(hook));
        }
    }
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    ::SetEvent(watch->fListening.Get());
    // The hooks need this loop, as the system delivers their callbacks while the thread fetches
    // messages. The comparison ends it both on WM_QUIT (0) and on an error (-1).
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // A message posted to a thread has no window, so DispatchMessageW would have nowhere to
        // send it.
        if (msg.hwnd == nullptr && msg.message == kHoldHooks) {
            // The wish is read now and not when the message was posted, so several queued requests
            // all settle on the latest state.
            watch->HoldLocationHook(watch->fHooks.LocationWanted());
            continue;
        }
        ::DispatchMessageW(&msg);
    }
    // This hook is a member and would otherwise last until the object's destruction on another
    // thread, while a hook has to be removed by the thread that set it.
    watch->fLocationHook.Reset();
    return 0;  // the other hooks go here, on the thread that set them
}

void CALLBACK WindowEventWatch::OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                                        DWORD) {
    core::WindowEventKind kind{};
    if (tWatch && KindOf(event, kind)) {
        // Parts of a window, such as its caret or a list item, report the same handle with other
        // object or child numbers. Those events are passed on as not concerning the whole window.
        tWatch->Hear(kind, window, window != nullptr && object == OBJID_WINDOW && child == CHILDID_SELF);
    }
}

void WindowEventWatch::Hear(core::WindowEventKind kind, HWND window, bool whole_window) {
    core::WindowEventFacts facts;
    facts.Kind = kind;
    facts.WholeWindow = whole_window;
    const auto handle = reinterpret_cast<core::WindowHandle>(window);
    if (whole_window) {
        // The event arrives some time after it happened, so the window may be gone already. The
        // facts inside the next block then keep their defaults.
        facts.Exists = ::IsWindow(window) != FALSE;
        facts.KnownIrrelevant = fIrrelevant.Contains(handle);
        if (facts.Exists) {
            // GA_PARENT gives the true parent and not the owner, so an owned dialog still counts
            // as top-level.
            facts.TopLevel = ::GetAncestor(window, GA_PARENT) == ::GetDesktopWindow();
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            // Not every system honours WINEVENT_SKIPOWNPROCESS.
            facts.Own = process == ::GetCurrentProcessId();
            std::array<wchar_t, core::ClassNameCapacity> name{};
            const int length = ::GetClassNameW(window, name.data(), static_cast<int>(name.size()));
            // A window is often created hidden and shown later, so at its creation it is judged as
            // if it were already visible.
            const std::uint32_t shown = kind == core::WindowEventKind::Create ? WS_VISIBLE : 0;
            facts.CouldCarryShadow =
                core::AcceptWindow(std::u16string_view(reinterpret_cast<const char16_t*>(name.data()),
                                                       static_cast<std::size_t>(std::max(length, 0))),
                                   static_cast<std::uint32_t>(::GetWindowLongW(window, GWL_STYLE)) | shown,
                                   static_cast<std::uint32_t>(::GetWindowLongW(window, GWL_EXSTYLE)), fRules);
        }
    }
    const core::EventVerdict verdict = core::FilterWindowEvent(facts);
    // This and the hook request come before the return for empty news, since an event without news
    // can still change what is remembered or whether locations are wanted.
    fIrrelevant.Apply(verdict.Remember, handle);
    if (fHooks.OnEvent(kind)) {
        ::PostThreadMessageW(fListenerId, kHoldHooks, 0, 0);
    }
    if (verdict.News == 0) {
        return;
    }
    ::InterlockedOr(&fNews, static_cast<LONG>(verdict.News));
    // The bits are stored before the wake-up, so a woken thread finds them. News outside WakeMask
    // does not end a wait and is collected when the wait is over.
    if ((verdict.News & core::news::WakeMask) != 0) {
        ::InterlockedExchange(&fWake, 1);
        ::WakeByAddressAll(const_cast<LONG*>(&fWake));
    }
}

void WindowEventWatch::HoldLocationHook(bool wanted) {
    // A hook already held is not set a second time. If setting it failed, the member stays empty
    // and the next request tries again.
    if (wanted && !fLocationHook) {
        fLocationHook = HookRange(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, &WindowEventWatch::OnEvent);
    } else if (!wanted) {
        fLocationHook.Reset();
    }
}

std::uint32_t WindowEventWatch::Wait(const core::EngineWait& wait) {
    // A wait of -5 becomes 0 and one of 90000 becomes 60000, so the value cannot wrap or reach
    // INFINITE.
    const auto ms = static_cast<DWORD>(std::clamp<std::int64_t>(wait.Ms, 0, 60000));
    // A precise wait runs its full time; news that comes meanwhile is only picked up at the end.
    if (wait.Precise) {
        WaitPrecisely(ms);
    } else if (fWake == 0) {
        // May return early; the engine only looks a little sooner then.
        LONG quiet = 0;
        ::WaitOnAddress(const_cast<LONG*>(&fWake), &quiet, sizeof quiet, ms);
    }
    ::InterlockedExchange(&fWake, 0);
    // fWake is cleared before the news is taken. The other way round, an event between the two
    // steps would leave its bits in fNews with its wake-up wiped out, and the next wait would
    // sleep on. In this order the worst case is one wait that ends early with nothing new.
    return static_cast<std::uint32_t>(::InterlockedExchange(&fNews, 0));
}

void WindowEventWatch::WaitPrecisely(DWORD ms) {
    if (fPreciseTimer) {
        LARGE_INTEGER due{};
        // A wait of 16 ms becomes -160000.
        due.QuadPart = -static_cast<LONGLONG>(ms) * 10000;  // relative, in 100 ns
        // If the timer cannot be set or waited for, the plain Sleep below takes over, as it does
        // when there is no timer.
        if (::SetWaitableTimer(fPreciseTimer.Get(), &due, 0, nullptr, nullptr, FALSE) &&
            ::WaitForSingleObject(fPreciseTimer.Get(), INFINITE) == WAIT_OBJECT_0) {
            return;
        }
    }
    ::Sleep(ms);
}

}  // namespace ui
