#pragma once

#include <windows.h>

#include "core/window_reader.h"

namespace ui {

// The core's window handle is the system's, as a number.
inline HWND AsHwnd(core::WindowHandle handle) {
    return reinterpret_cast<HWND>(handle);
}
inline core::WindowHandle AsHandle(HWND hwnd) {
    return reinterpret_cast<core::WindowHandle>(hwnd);
}

}  // namespace ui
