#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "win32/unique_handle.h"

namespace ui {

struct WinEventHookTraits {
    using Handle = HWINEVENTHOOK;
    static Handle Empty() { return nullptr; }
    static void Free(Handle h) { ::UnhookWinEvent(h); }
};
using WinEventHook = UniqueHandle<WinEventHookTraits>;

// Hears, on the thread that makes it, what other programs do to their
// top-level windows: created, shown, hidden, moved or sized, raised,
// minimized or restored, brought to the foreground, cloaked. The system hands
// these events over through the thread's messages, so the thread waits with
// Wait. Where the system reports none of them, Wait is a plain wait.
class WindowEventWatch {
public:
    WindowEventWatch();
    ~WindowEventWatch();
    WindowEventWatch(const WindowEventWatch&) = delete;
    WindowEventWatch& operator=(const WindowEventWatch&) = delete;

    // Waits up to `ms`, handling this thread's messages; true as soon as an
    // event has come since the last Wait.
    bool Wait(std::uint32_t ms);

private:
    static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child,
                                 DWORD thread, DWORD time);

    std::vector<WinEventHook> fHooks;
    bool fHeard = false;
};

}  // namespace ui
