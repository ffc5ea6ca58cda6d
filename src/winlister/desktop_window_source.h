#pragma once

#include "win32/system_window_reader.h"

namespace winlister {

// The real desktop, read through the window manager by the reader both
// programs share.
using DesktopWindowSource = ui::SystemWindowReader;

}  // namespace winlister
