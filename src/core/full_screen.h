#pragma once

#include <span>

#include "core/desktop.h"

namespace core {

// Whether a window covers a whole monitor (a full-screen game or video):
// its rectangle does, and so does its visible frame where the system
// reports one. Such a window gets no shadow, as a maximized one gets none.
bool CoversItsMonitor(Desktop& desktop, WindowHandle window, const Rect& rect, std::span<const Monitor> monitors);

// Whether the foreground window is a full-screen program in front: shown,
// not minimized, covering its monitor, and not the shell's desktop, which
// covers every monitor and is in front whenever the user clicks on it.
bool FullScreenInFront(Desktop& desktop, WindowHandle foreground, std::span<const Monitor> monitors);

}  // namespace core
