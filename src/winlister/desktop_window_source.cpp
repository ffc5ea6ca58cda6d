#include "winlister/desktop_window_source.h"

#include <windows.h>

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

std::size_t DesktopWindowSource::WindowText(core::WindowHandle window, std::span<char16_t> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    // A window of another process that hangs does not hang the list: the
    // caption is asked for with a time limit.
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(AsHwnd(window), WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                               SMTO_ABORTIFHUNG | SMTO_BLOCK, 200, &length)) {
        buffer[0] = u'\0';
        return 0;
    }
    length = std::min<DWORD_PTR>(length, buffer.size() - 1);
    buffer[length] = u'\0';
    return static_cast<std::size_t>(length);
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
