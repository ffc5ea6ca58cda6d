#pragma once

#include <windows.h>

#include <cstdint>

#include "core/pass_pacer.h"
#include "core/shadow_settings.h"
#include "core/window_event_listener.h"
#include "win32/system_listener_reader.h"
#include "win32/unique_handle.h"

namespace ui {

// Hears what happens to top-level windows, ours among them: shown, hidden,
// made, destroyed, minimized or restored, cloaked, brought to the
// foreground, moved, sized or restacked, by the user or by a program. A
// thread of its own takes the system's events to the listener
// (core::WindowEventListener), so that the engine sleeps through tooltips,
// carets and the cursor; where the system reports nothing (or that thread
// cannot start), Wait is just a timed wait.
class WindowEventWatch {
public:
    // `rules` say which windows may carry a shadow; they must not change
    // while the watch lives.
    explicit WindowEventWatch(const core::ShadowSettings& rules);
    ~WindowEventWatch();
    WindowEventWatch(const WindowEventWatch&) = delete;
    WindowEventWatch& operator=(const WindowEventWatch&) = delete;

    // Waits as asked: an ordinary wait ends early when news comes, a precise
    // one ends on time. Returns the news (core::news bits) gathered since
    // the last Wait.
    std::uint32_t Wait(const core::EngineWait& wait);

private:
    static DWORD WINAPI Listen(void* self);
    static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                                 DWORD thread, DWORD time);
    // On the listener thread.
    void Hear(DWORD event, HWND window, LONG object, LONG child);
    // On the engine's thread.
    void WaitPrecisely(DWORD ms);

    // Waited on by address: a wait that costs no round trip where the system
    // serves other waits through a server. Set only for news worth a pass.
    volatile LONG fWake = 0;
    volatile LONG fNews = 0;  // core::news bits
    // The news that ends the engine's current wait early (core::news bits).
    volatile LONG fWakeOn = core::news::WakeMask;
    // The listener thread's own.
    SystemListenerReader fReader;
    core::WindowEventListener fListener;
    KernelHandle fListening;  // set once the listener can take its quit message
    KernelHandle fListenerThread;
    DWORD fListenerId = 0;
    // A timer that ends on time, not at the next tick of the system's clock;
    // null where the system has none (then precise waits are ordinary sleeps).
    KernelHandle fPreciseTimer;
};

}  // namespace ui
