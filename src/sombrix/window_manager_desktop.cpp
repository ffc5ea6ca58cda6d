#include "sombrix/window_manager_desktop.h"

#include <windows.h>
#include <dwmapi.h>

#include "sombrix/form_dusklet.h"
#include "win32/window_reading.h"

namespace sombrix {

namespace {
HWND AsHwnd(core::WindowHandle handle) { return reinterpret_cast<HWND>(handle); }
core::WindowHandle AsHandle(HWND hwnd) { return reinterpret_cast<core::WindowHandle>(hwnd); }

}  // namespace

core::WindowHandle WindowManagerDesktop::ForegroundWindow() { return AsHandle(::GetForegroundWindow()); }

void WindowManagerDesktop::EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) {
    ui::EnumerateTopLevelWindows(visit);
}

std::size_t WindowManagerDesktop::ClassName(core::WindowHandle window, std::span<char16_t> buffer) {
    return ui::ReadClassName(window, buffer);
}

std::uint32_t WindowManagerDesktop::Style(core::WindowHandle window) { return ui::ReadStyle(window); }

std::uint32_t WindowManagerDesktop::ExStyle(core::WindowHandle window) { return ui::ReadExStyle(window); }

bool WindowManagerDesktop::WindowRect(core::WindowHandle window, core::Rect& rect) {
    return ui::ReadWindowRect(window, rect);
}

bool WindowManagerDesktop::ClientRect(core::WindowHandle window, core::Rect& rect) {
    return ui::ReadClientRect(window, rect);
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

bool WindowManagerDesktop::VisibleFrame(core::WindowHandle window, core::Rect& rect) {
    // Without the compositor (and on Wine) there is no answer: the window
    // rectangle stands.
    RECT frame{};
    if (FAILED(::DwmGetWindowAttribute(AsHwnd(window), DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)) ||
        frame.right <= frame.left || frame.bottom <= frame.top) {
        return false;
    }
    rect = {frame.left, frame.top, frame.right, frame.bottom};
    return true;
}

std::unique_ptr<core::ShadowStrip> WindowManagerDesktop::CreateStrip() {
    auto strip = std::make_unique<TFormDusklet_1>();
    // No window to be had (out of handles, say): missing, to be tried again.
    if (strip->Handle() == 0) {
        return nullptr;
    }
    return strip;
}

bool WindowManagerDesktop::PlaceStripBelow(core::ShadowStrip& strip, core::WindowHandle target,
                                           const core::Rect& bounds) {
    // The engine clamps its rectangles, so their sizes fit what the system takes.
    return ::SetWindowPos(AsHwnd(strip.Handle()), AsHwnd(target), bounds.left, bounds.top,
                          static_cast<int>(bounds.Width()), static_cast<int>(bounds.Height()),
                          SWP_NOACTIVATE | SWP_SHOWWINDOW) != FALSE;
}

}  // namespace sombrix
