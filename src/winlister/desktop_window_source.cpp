/*
 * Answers the core's questions about desktop windows by passing them to the shared readers in ui.
 * The caption is the exception: it is read here, with its own handling of empty and cut text.
 * Failures reach the caller as the readers report them, as 0 or false, and nothing is cached
 * between calls.
 */
#include "winlister/desktop_window_source.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "win32/window_reading.h"

namespace winlister {

namespace {
HWND AsHwnd(core::WindowHandle handle) { return reinterpret_cast<HWND>(handle); }
}  // namespace

void DesktopWindowSource::EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) {
    ui::EnumerateTopLevelWindows(visit);
}

std::size_t DesktopWindowSource::ClassName(core::WindowHandle window, std::span<char16_t> buffer) {
    return ui::ReadClassName(window, buffer);
}

// Returns the count without the terminator; a buffer without room for one is left alone.
std::size_t DesktopWindowSource::WindowText(core::WindowHandle window, std::span<char16_t> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    // The caption the system keeps for the window, read without sending it a
    // message: a busy program cannot stall the list.
    const int length = ::InternalGetWindowText(AsHwnd(window), reinterpret_cast<wchar_t*>(buffer.data()),
                                               static_cast<int>(std::min<std::size_t>(buffer.size(), INT_MAX)));
    // An empty caption and a failed read look the same here; either way the buffer ends up a valid
    // empty string.
    if (length <= 0) {
        buffer[0] = u'\0';
        return 0;
    }
    // Keeps the count below the buffer's size, leaving the terminator out: with a buffer of 256,
    // never more than 255.
    return std::min(static_cast<std::size_t>(length), buffer.size() - 1);
}

std::uint32_t DesktopWindowSource::Style(core::WindowHandle window) { return ui::ReadStyle(window); }

std::uint32_t DesktopWindowSource::ExStyle(core::WindowHandle window) { return ui::ReadExStyle(window); }

bool DesktopWindowSource::WindowRect(core::WindowHandle window, core::Rect& rect) {
    return ui::ReadWindowRect(window, rect);
}

bool DesktopWindowSource::ClientRect(core::WindowHandle window, core::Rect& rect) {
    return ui::ReadClientRect(window, rect);
}

}  // namespace winlister
