#include "sombrix/window_manager_desktop.h"

#include <windows.h>
#include <dwmapi.h>

#include "sombrix/form_dusklet.h"
#include "win32/window_enum.h"

namespace sombrix {

namespace {
HWND AsHwnd(core::WindowHandle handle) { return reinterpret_cast<HWND>(handle); }
core::WindowHandle AsHandle(HWND hwnd) { return reinterpret_cast<core::WindowHandle>(hwnd); }

core::Rect FromRect(const RECT& r) { return core::Rect{r.left, r.top, r.right, r.bottom}; }
}  // namespace

core::WindowHandle WindowManagerDesktop::ForegroundWindow() { return AsHandle(::GetForegroundWindow()); }

void WindowManagerDesktop::EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) {
    ui::ForEachTopLevelWindow([&visit](HWND hwnd) {
        visit(AsHandle(hwnd));
        return true;
    });
}

std::size_t WindowManagerDesktop::ClassName(core::WindowHandle window, std::span<char16_t> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    const int n = ::GetClassNameW(AsHwnd(window), reinterpret_cast<wchar_t*>(buffer.data()),
                                  static_cast<int>(buffer.size()));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::uint32_t WindowManagerDesktop::Style(core::WindowHandle window) {
    return static_cast<std::uint32_t>(::GetWindowLongW(AsHwnd(window), GWL_STYLE));
}

std::uint32_t WindowManagerDesktop::ExStyle(core::WindowHandle window) {
    return static_cast<std::uint32_t>(::GetWindowLongW(AsHwnd(window), GWL_EXSTYLE));
}

bool WindowManagerDesktop::WindowRect(core::WindowHandle window, core::Rect& rect) {
    RECT r{};
    if (!::GetWindowRect(AsHwnd(window), &r)) {
        return false;
    }
    rect = FromRect(r);
    return true;
}

bool WindowManagerDesktop::ClientRect(core::WindowHandle window, core::Rect& rect) {
    RECT r{};
    if (!::GetClientRect(AsHwnd(window), &r)) {
        return false;
    }
    rect = FromRect(r);
    return true;
}

bool WindowManagerDesktop::LayeredAlpha(core::WindowHandle window, std::uint8_t& alpha) {
    BYTE value = 0;
    DWORD flags = 0;
    if (!::GetLayeredWindowAttributes(AsHwnd(window), nullptr, &value, &flags) || !(flags & LWA_ALPHA)) {
        return false;
    }
    alpha = value;
    return true;
}

core::WindowHandle WindowManagerDesktop::NextInZOrder(core::WindowHandle window) {
    return AsHandle(::GetWindow(AsHwnd(window), GW_HWNDNEXT));
}

bool WindowManagerDesktop::IsCloaked(core::WindowHandle window) {
    DWORD cloaked = 0;
    // Systems without the compositor's answer (and Wine) say nothing: not cloaked.
    return SUCCEEDED(::DwmGetWindowAttribute(AsHwnd(window), DWMWA_CLOAKED, &cloaked, sizeof cloaked)) &&
           cloaked != 0;
}

std::unique_ptr<core::ShadowStrip> WindowManagerDesktop::CreateStrip() { return std::make_unique<TFormDusklet_1>(); }

bool WindowManagerDesktop::PlaceStripBelow(core::ShadowStrip& strip, core::WindowHandle target,
                                           const core::Rect& bounds) {
    return ::SetWindowPos(AsHwnd(strip.Handle()), AsHwnd(target), bounds.left, bounds.top, bounds.Width(),
                          bounds.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW) != FALSE;
}

}  // namespace sombrix
