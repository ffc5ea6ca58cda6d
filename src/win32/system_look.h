#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/desktop.h"

namespace ui {

// What the system says of its screens and its look, for the shadow engine.
// Each call asks the system afresh; the caller keeps what it needs.

// Every display monitor, in physical pixels, with its effective DPI. Empty
// when the system lists none.
std::vector<core::Monitor> ReadMonitors();

// The radius, in pixels at 96 DPI, of the corners the system rounds on
// ordinary top-level windows: 8 from Windows 11 (build 22000) on, 0 before
// and under Wine. The environment variable SOMBRIX_TEST_CORNER_RADIUS, when
// set to a number, stands in for the system's answer (the tests' way to see
// rounded shadows where the system rounds nothing).
std::int32_t ReadSystemCornerRadius();

// Client-area animations (SPI_GETCLIENTAREAANIMATION); on when the system does not say.
bool ReadClientAreaAnimation();

// Whether a high-contrast theme is on (SPI_GETHIGHCONTRAST).
bool ReadHighContrast();

// Whether the compositor keeps the window off the screen (another virtual
// desktop, a suspended app) though its style says visible; systems without
// the compositor's answer (and Wine) say nothing: not cloaked.
bool ReadCloaked(HWND window);

// The window's wish for its corners (DWMWA_WINDOW_CORNER_PREFERENCE); the
// default where the system does not answer.
core::CornerPreference ReadCornerPreference(HWND window);

}  // namespace ui
