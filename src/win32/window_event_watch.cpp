#include "win32/window_event_watch.h"

#include <chrono>

namespace ui {

namespace {

// Out-of-context hooks call back on the thread that set them: one watch per thread.
thread_local WindowEventWatch* tWatch = nullptr;

// Event ranges, kept narrow: a wide range would wake this thread for every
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

}  // namespace

WindowEventWatch::WindowEventWatch() {
    tWatch = this;
    for (const auto& range : kRanges) {
        // Our own windows (the strips above all) are moved by us: no news.
        WinEventHook hook(::SetWinEventHook(range.first, range.last, nullptr, &WindowEventWatch::OnEvent, 0, 0,
                                            WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS));
        if (hook) {
            fHooks.push_back(std::move(hook));
        }
    }
}

WindowEventWatch::~WindowEventWatch() {
    fHooks.clear();
    if (tWatch == this) {
        tWatch = nullptr;
    }
}

void CALLBACK WindowEventWatch::OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                                        DWORD) {
    if (!tWatch || !window || child != CHILDID_SELF) {
        return;
    }
    // Carets, cursors and controls inside windows move all the time; only
    // whole top-level windows, and the desktop's own reordering, matter.
    const bool reorder = event == EVENT_OBJECT_REORDER && window == ::GetDesktopWindow();
    if (reorder || (object == OBJID_WINDOW && IsTopLevel(window))) {
        tWatch->fHeard = true;
    }
}

bool WindowEventWatch::Wait(std::uint32_t ms) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    // Messages are looked for only when the wait says some came: on a still
    // desktop each look would be one more round trip for nothing.
    for (;;) {
        if (fHeard) {
            fHeard = false;
            return true;
        }
        const auto now = Clock::now();
        if (now >= end) {
            return false;
        }
        const auto left = static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count());
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(0, nullptr, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::DispatchMessageW(&msg);
            }
        } else if (woke != WAIT_TIMEOUT) {
            ::Sleep(left);  // no wait to be had: a plain pause, as without events
        }
    }
}

}  // namespace ui
