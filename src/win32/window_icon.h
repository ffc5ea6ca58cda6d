#pragma once

#include <windows.h>

#include "win32/unique_handle.h"

namespace ui {

// A window's big (task switcher) and small (title bar, tray) icon, loaded
// from one icon resource of the program at the system's two sizes. The icons
// are owned here and destroyed with this object, which first takes them back
// from the window if it still shows them: keep it as long as the window or
// anything else (a tray icon) uses them.
class WindowIcons {
public:
    WindowIcons() = default;
    ~WindowIcons();
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;
    WindowIcons(WindowIcons&& other) noexcept;
    WindowIcons& operator=(WindowIcons&& other) noexcept;

    // Loads icon resource resource_id of module (the executable's: its
    // GetModuleHandleW(nullptr)) and gives both sizes to window (WM_SETICON).
    // A size that cannot be loaded stays null and the window keeps what it
    // had for it.
    static WindowIcons Attach(HWND window, HINSTANCE module, int resource_id);

    HICON Big() const { return fBig.Get(); }
    HICON Small() const { return fSmall.Get(); }

private:
    void Detach();

    HWND fWindow = nullptr;
    IconHandle fBig;
    IconHandle fSmall;
};

}  // namespace ui
