#include "winlister/desktop_window_source.h"

#include <windows.h>

#include "win32/window_enum.h"

namespace winlister {

namespace {
HWND AsHwnd(core::WindowHandle handle) { return reinterpret_cast<HWND>(handle); }

core::Rect FromRect(const RECT& r) { return core::Rect{r.left, r.top, r.right, r.bottom}; }
}  // namespace

void DesktopWindowSource::EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) {
    ui::ForEachTopLevelWindow([&visit](HWND hwnd) {
        visit(reinterpret_cast<core::WindowHandle>(hwnd));
        return true;
    });
}

std::size_t DesktopWindowSource::ClassName(core::WindowHandle window, std::span<char16_t> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    const int n = ::GetClassNameW(AsHwnd(window), reinterpret_cast<wchar_t*>(buffer.data()),
                                  static_cast<int>(buffer.size()));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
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

std::uint32_t DesktopWindowSource::Style(core::WindowHandle window) {
    return static_cast<std::uint32_t>(::GetWindowLongW(AsHwnd(window), GWL_STYLE));
}

std::uint32_t DesktopWindowSource::ExStyle(core::WindowHandle window) {
    return static_cast<std::uint32_t>(::GetWindowLongW(AsHwnd(window), GWL_EXSTYLE));
}

bool DesktopWindowSource::WindowRect(core::WindowHandle window, core::Rect& rect) {
    RECT r{};
    if (!::GetWindowRect(AsHwnd(window), &r)) {
        return false;
    }
    rect = FromRect(r);
    return true;
}

bool DesktopWindowSource::ClientRect(core::WindowHandle window, core::Rect& rect) {
    RECT r{};
    if (!::GetClientRect(AsHwnd(window), &r)) {
        return false;
    }
    rect = FromRect(r);
    return true;
}

}  // namespace winlister
