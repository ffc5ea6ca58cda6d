#pragma once

#include <windows.h>

#include <cstdint>

#include "win32/unique_handle.h"

namespace ui {

// Hears what other programs do to their top-level windows: created, shown,
// hidden, moved or sized, raised, minimized or restored, brought to the
// foreground, cloaked. A thread of its own takes the system's events, so that
// Wait is an ordinary timed wait that an event cuts short; where the system
// reports none (or that thread cannot start), Wait is just a timed wait.
class WindowEventWatch {
public:
    WindowEventWatch();
    ~WindowEventWatch();
    WindowEventWatch(const WindowEventWatch&) = delete;
    WindowEventWatch& operator=(const WindowEventWatch&) = delete;

    // Waits up to `ms`; true as soon as an event has come since the last Wait.
    bool Wait(std::uint32_t ms);

private:
    static DWORD WINAPI Listen(void* self);
    static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                                 DWORD thread, DWORD time);

    // Waited on by address: a wait that costs no round trip where the system
    // serves other waits through a server.
    volatile LONG fHeard = 0;
    KernelHandle fListening;  // set once the listener can take its quit message
    KernelHandle fListener;
    DWORD fListenerId = 0;
};

}  // namespace ui
