#include "win32/engine/window_manager_desktop.h"

#include <windows.h>

#include "win32/engine/form_dusklet.h"
#include "win32/system_look.h"
#include "win32/window_handle.h"

namespace ui {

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

void WindowManagerDesktop::RefreshIfStale() {
    if (!fStale.exchange(false, std::memory_order_acq_rel)) {
        return;
    }
    fMonitors = ReadMonitors();
    fCornerRadius = ReadSystemCornerRadius();
    fClientAreaAnimation = ReadClientAreaAnimation();
    fHighContrast = ReadHighContrast();
}

std::span<const core::Monitor> WindowManagerDesktop::Monitors() {
    RefreshIfStale();
    if (fMonitors.empty()) {
        return {&core::kEverywhereMonitor, 1};  // the system lists none: cut nothing
    }
    return fMonitors;
}

std::int32_t WindowManagerDesktop::SystemCornerRadius() {
    RefreshIfStale();
    return fCornerRadius;
}

bool WindowManagerDesktop::ClientAreaAnimation() {
    RefreshIfStale();
    return fClientAreaAnimation;
}

bool WindowManagerDesktop::HighContrast() {
    RefreshIfStale();
    return fHighContrast;
}

std::optional<core::CornerPreference> WindowManagerDesktop::WindowCornerPreference(core::WindowHandle window) {
    return ReadCornerPreference(AsHwnd(window));
}

bool WindowManagerDesktop::IsArranged(core::WindowHandle window) {
    return ReadArranged(AsHwnd(window));
}

}  // namespace ui
