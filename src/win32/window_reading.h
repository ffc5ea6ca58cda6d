#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "core/desktop.h"

namespace ui {

// Reading any top-level window (of any process) for the core's desktop
// views. A window that has just gone makes each read fail: 0 or false.

void EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit);
// At most buffer.size() - 1 characters and a terminator; the count read.
std::size_t ReadClassName(core::WindowHandle window, std::span<char16_t> buffer);
std::uint32_t ReadStyle(core::WindowHandle window);
std::uint32_t ReadExStyle(core::WindowHandle window);
bool ReadWindowRect(core::WindowHandle window, core::Rect& rect);
bool ReadClientRect(core::WindowHandle window, core::Rect& rect);

}  // namespace ui
