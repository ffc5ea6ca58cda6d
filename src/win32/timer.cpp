/*
 * Turns WM_TIMER messages of a message-only window into OnTimer calls, so ticks arrive only while
 * the creating thread pumps messages.
 */
#include "win32/timer.h"

#include "win32/trace.h"

namespace ui {

namespace {
constexpr UINT_PTR kTimerId = 1;
}

Timer::Timer(unsigned interval_ms) : fInterval(interval_ms) {
    CreateCustom(L"ui.Timer", 0, 0, HWND_MESSAGE, u"", 0, 0, 0, 0);
}

Timer::~Timer() {
    // Must come before Destroy: SetEnabled needs the window handle to stop the timer.
    SetEnabled(false);
    Destroy();
}

void Timer::SetEnabled(bool enabled) {
    // Enabling a running timer again does nothing, so its current interval is not restarted.
    if (enabled == fEnabled || !Window::Handle()) {
        return;
    }
    fEnabled = enabled;
    if (enabled) {
        if (!::SetTimer(Window::Handle(), kTimerId, fInterval, nullptr)) {
            TraceError(u"SetTimer", ::GetLastError());
        }
    } else {
        ::KillTimer(Window::Handle(), kTimerId);
    }
}

LRESULT Timer::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER && wparam == kTimerId) {
        if (OnTimer) {
            OnTimer();
        }
        return 0;
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
