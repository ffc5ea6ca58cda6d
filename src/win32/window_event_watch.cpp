#include "win32/window_event_watch.h"

#include <algorithm>
#include <vector>

#include "win32/trace.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace ui {

namespace {

// Out-of-context hooks call back on the thread that set them: the listener's.
thread_local WindowEventWatch* tWatch = nullptr;

WinEventHook HookRange(DWORD first, DWORD last, WINEVENTPROC proc) {
    // Our own windows too: the settings window is shadowed like any other
    // (the listener drops what the engine does to its strips).
    WinEventHook hook(::SetWinEventHook(first, last, nullptr, proc, 0, 0, WINEVENT_OUTOFCONTEXT));
    if (!hook) {
        TraceError(u"SetWinEventHook", ::GetLastError());
    }
    return hook;
}

}  // namespace

// Without the listener the engine still runs, on its own timing alone.
WindowEventWatch::WindowEventWatch(const core::ShadowSettings& rules)
    : fListener(fReader, rules),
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
    fListenerThread.Reset(::CreateThread(nullptr, 0, &WindowEventWatch::Listen, this, 0, &fListenerId));
    if (fListenerThread) {
        // Until its queue exists, the listener could not be told to stop.
        const HANDLE waits[] = {fListening.Get(), fListenerThread.Get()};
        ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    } else {
        TraceError(u"WindowEventWatch: CreateThread", ::GetLastError());
    }
}

WindowEventWatch::~WindowEventWatch() {
    if (fListenerThread) {
        ::PostThreadMessageW(fListenerId, WM_QUIT, 0, 0);
        ::WaitForSingleObject(fListenerThread.Get(), INFINITE);
    }
}

DWORD WINAPI WindowEventWatch::Listen(void* self) {
    auto* watch = static_cast<WindowEventWatch*>(self);
    tWatch = watch;
    std::vector<WinEventHook> hooks;
    for (const auto& range : core::WindowEventListener::Hooked()) {
        if (WinEventHook hook = HookRange(range.First, range.Last, &WindowEventWatch::OnEvent)) {
            hooks.push_back(std::move(hook));
        }
    }
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    ::SetEvent(watch->fListening.Get());
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::DispatchMessageW(&msg);
    }
    return 0;  // the hooks go here, on the thread that set them
}

void CALLBACK WindowEventWatch::OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                                        DWORD) {
    if (tWatch) {
        tWatch->Hear(event, window, object, child);
    }
}

void WindowEventWatch::Hear(DWORD event, HWND window, LONG object, LONG child) {
    const std::uint32_t news =
        fListener.Hear(event, reinterpret_cast<core::WindowHandle>(window), static_cast<std::int32_t>(object),
                       static_cast<std::int32_t>(child));
    if (news == 0) {
        return;
    }
    ::InterlockedOr(&fNews, static_cast<LONG>(news));
    if ((news & static_cast<std::uint32_t>(fWakeOn)) != 0) {
        ::InterlockedExchange(&fWake, 1);
        ::WakeByAddressAll(const_cast<LONG*>(&fWake));
    }
}

std::uint32_t WindowEventWatch::Wait(const core::EngineWait& wait) {
    const auto ms = static_cast<DWORD>(std::clamp<std::int64_t>(wait.Ms, 0, 60000));
    ::InterlockedExchange(&fWakeOn, static_cast<LONG>(wait.WakeOn));
    if (wait.Precise) {
        WaitPrecisely(ms);
    } else if (fWake == 0) {
        // May return early; the engine only looks a little sooner then.
        LONG quiet = 0;
        ::WaitOnAddress(const_cast<LONG*>(&fWake), &quiet, sizeof quiet, ms);
    }
    ::InterlockedExchange(&fWake, 0);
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
