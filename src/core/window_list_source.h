#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "core/desktop.h"

namespace core {

// The desktop as WinLister reads it: top-level windows and what the list shows
// of them. Read-only. The program implements it with the window manager; the
// tests with a simulated desktop. Every query may meet a window that has just
// been destroyed: it then fails (0 / empty / false).
class WindowListSource {
public:
    virtual ~WindowListSource() = default;

    // Every top-level window in z-order, topmost first.
    virtual void EnumerateTopLevelWindows(const std::function<void(WindowHandle)>& visit) = 0;
    // The class name into buffer (at most buffer.size() - 1 characters and a
    // terminator, as GetClassNameW does); returns the number of characters,
    // 0 on failure.
    virtual std::size_t ClassName(WindowHandle window, std::span<char16_t> buffer) = 0;
    // The caption text, with the same contract (as GetWindowTextW).
    virtual std::size_t WindowText(WindowHandle window, std::span<char16_t> buffer) = 0;
    virtual std::uint32_t Style(WindowHandle window) = 0;
    virtual std::uint32_t ExStyle(WindowHandle window) = 0;
    // Screen coordinates.
    virtual bool WindowRect(WindowHandle window, Rect& rect) = 0;
    // Client coordinates: left and top are 0.
    virtual bool ClientRect(WindowHandle window, Rect& rect) = 0;
};

}  // namespace core
