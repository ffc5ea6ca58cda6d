#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/desktop.h"

namespace ui {

// What the system says of its screens and its look, for the shadow engine.
// Each call asks the system afresh; the caller keeps what it needs.

// Every display monitor, in physical pixels, with its effective DPI. Empty
// when the system lists none.
std::vector<core::Monitor> ReadMonitors();

// The radius, in pixels at 96 DPI, of the corners the system rounds on
// ordinary top-level windows (core::SystemCornerRadiusAt96 of the build and
// of whether this is a remote session): 8 on Windows 11, 0 before, in a
// remote session and under Wine. The environment variable
// SOMBRIX_TEST_CORNER_RADIUS, when set to a number, stands in for the
// system's whole answer (the tests' way to see rounded shadows where the
// system rounds nothing).
std::int32_t ReadSystemCornerRadius();

// Client-area animations (SPI_GETCLIENTAREAANIMATION); on when the system does not say.
bool ReadClientAreaAnimation();

// Whether a high-contrast theme is on (SPI_GETHIGHCONTRAST).
bool ReadHighContrast();

// Whether the compositor keeps the window off the screen (another virtual
// desktop, a suspended app) though its style says visible; systems without
// the compositor's answer (and Wine) say nothing: not cloaked.
bool ReadCloaked(HWND window);

// The frame the user sees (DWMWA_EXTENDED_FRAME_BOUNDS), in screen
// coordinates; none without the compositor's answer (and on Wine), or when
// the answer is an empty rectangle.
std::optional<core::Rect> ReadVisibleFrame(HWND window);

// The window's wish for its corners (DWMWA_WINDOW_CORNER_PREFERENCE); none
// where the system does not answer, which on Windows 11 is always: the
// attribute can be set, not read.
std::optional<core::CornerPreference> ReadCornerPreference(HWND window);

// Whether the system has snapped the window to an edge or into a layout
// (IsWindowArranged); false where the system has no such call.
bool ReadArranged(HWND window);

}  // namespace ui
