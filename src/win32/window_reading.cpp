/*
 * Wraps the Win32 calls that read a window, turning handles, rectangles and failures into the
 * core's types. Each function stands alone and keeps no state between calls.
 */
#include "win32/window_reading.h"

#include <windows.h>

#include "win32/window_enum.h"

namespace ui {

namespace {
HWND AsHwnd(core::WindowHandle handle) { return reinterpret_cast<HWND>(handle); }

core::Rect FromRect(const RECT& r) { return core::Rect{r.left, r.top, r.right, r.bottom}; }
}  // namespace

void EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) {
    ForEachTopLevelWindow([&visit](HWND hwnd) {
        visit(reinterpret_cast<core::WindowHandle>(hwnd));
        // Asks for the next window each time: visit has no way to end the walk.
        return true;
    });
}

std::size_t ReadClassName(core::WindowHandle window, std::span<char16_t> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    const int n = ::GetClassNameW(AsHwnd(window), reinterpret_cast<wchar_t*>(buffer.data()),
                                  static_cast<int>(buffer.size()));
    // The system cuts a long name to fit: a buffer of 8 receives at most 7 characters and the
    // terminator.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// 0 can mean a failed read as well as a style without bits.
std::uint32_t ReadStyle(core::WindowHandle window) {
    return static_cast<std::uint32_t>(::GetWindowLongW(AsHwnd(window), GWL_STYLE));
}

std::uint32_t ReadExStyle(core::WindowHandle window) {
    return static_cast<std::uint32_t>(::GetWindowLongW(AsHwnd(window), GWL_EXSTYLE));
}

// In screen coordinates; rect is written only on success.
bool ReadWindowRect(core::WindowHandle window, core::Rect& rect) {
    RECT r{};
    if (!::GetWindowRect(AsHwnd(window), &r)) {
        return false;
    }
    rect = FromRect(r);
    return true;
}

// In the window's own client coordinates: left and top are 0, so right and bottom are the width
// and height.
bool ReadClientRect(core::WindowHandle window, core::Rect& rect) {
    RECT r{};
    if (!::GetClientRect(AsHwnd(window), &r)) {
        return false;
    }
    rect = FromRect(r);
    return true;
}

}  // namespace ui
