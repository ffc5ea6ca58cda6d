#include "win32/window_event_watch.h"

#include <vector>

#include "win32/trace.h"

namespace ui {

namespace {

// Out-of-context hooks call back on the thread that set them: the listener's.
thread_local volatile LONG* tHeard = nullptr;

// Event ranges, kept narrow: a wide range would wake the listener for every
// selection and focus change inside other programs.
struct EventRange {
    DWORD first;
    DWORD last;
};
constexpr EventRange kRanges[] = {
    {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
    {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND},
    {EVENT_OBJECT_CREATE, EVENT_OBJECT_REORDER},  // create, destroy, show, hide, reorder
    {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE},
    {0x8017, 0x8018},  // EVENT_OBJECT_CLOAKED, EVENT_OBJECT_UNCLOAKED
};

bool IsTopLevel(HWND window) {
    return ::GetAncestor(window, GA_PARENT) == ::GetDesktopWindow();
}

// Not every system honours WINEVENT_SKIPOWNPROCESS.
bool IsOwn(HWND window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    return process == ::GetCurrentProcessId();
}

}  // namespace

// Without the listener the engine still runs, on its own timing alone.
WindowEventWatch::WindowEventWatch() : fListening(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!fListening) {
        TraceError(u"WindowEventWatch: CreateEventW", ::GetLastError());
        return;
    }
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
    if (fListener) {
        ::PostThreadMessageW(fListenerId, WM_QUIT, 0, 0);
        ::WaitForSingleObject(fListener.Get(), INFINITE);
    }
}

DWORD WINAPI WindowEventWatch::Listen(void* self) {
    auto* watch = static_cast<WindowEventWatch*>(self);
    tHeard = &watch->fHeard;
    std::vector<WinEventHook> hooks;
    for (const auto& range : kRanges) {
        // Our own windows (the strips above all) are moved by us: no news.
        WinEventHook hook(::SetWinEventHook(range.first, range.last, nullptr, &WindowEventWatch::OnEvent, 0, 0,
                                            WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
        if (hook) {
            hooks.push_back(std::move(hook));
        } else {
            TraceError(u"SetWinEventHook", ::GetLastError());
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
    if (!tHeard || !window || child != CHILDID_SELF) {
        return;
    }
    // Carets, cursors and controls inside windows move all the time; only
    // whole top-level windows, and the desktop's own reordering, matter.
    const bool reorder = event == EVENT_OBJECT_REORDER && window == ::GetDesktopWindow();
    if (reorder || (object == OBJID_WINDOW && !IsOwn(window) && IsTopLevel(window))) {
        ::InterlockedExchange(tHeard, 1);
        ::WakeByAddressAll(const_cast<LONG*>(tHeard));
    }
}

bool WindowEventWatch::Wait(std::uint32_t ms) {
    LONG quiet = 0;
    if (fHeard == 0) {
        // May return early; the caller only looks a little sooner then.
        ::WaitOnAddress(const_cast<LONG*>(&fHeard), &quiet, sizeof quiet, ms);
    }
    return ::InterlockedExchange(&fHeard, 0) != 0;
}

}  // namespace ui
