#pragma once

#include <windows.h>

#include "win32/unique_handle.h"

namespace ui {

// Dots per inch of a window's monitor (96 when the system cannot say).
UINT DpiOf(HWND window);

inline int ScaleForDpi(int pixels_at_96, UINT dpi) { return MulDiv(pixels_at_96, static_cast<int>(dpi), 96); }

// The system's menu and message fonts at the given DPI.
FontHandle CreateMenuFont(UINT dpi);
FontHandle CreateMessageFont(UINT dpi);

}  // namespace ui
