#include "core/window_pick.h"

#include "core/window_rules.h"

namespace core {

namespace {
// The cheap questions first: the walk asks them of every window above the one
// it finds, on every move of the pointer.
bool IsPickedAt(PickSource& desktop, WindowHandle window, std::uint32_t own_process, Point point) {
    if (!desktop.IsVisible(window)) {
        return false;
    }
    Rect rect;
    if (!desktop.WindowRect(window, rect) || !Contains(rect, point)) {
        return false;
    }
    if (LetsClicksThrough(desktop.ExStyle(window))) {
        return false;
    }
    const std::uint32_t process = desktop.ProcessId(window);
    // No process to be read: the window is gone.
    if (process == 0 || process == own_process) {
        return false;
    }
    if (SameClassName(desktop.ClassName(window), StripClassName)) {
        return false;
    }
    return desktop.HitsShape(window, point);
}
}  // namespace

std::optional<WindowHandle> PickWindowAt(PickSource& desktop, std::uint32_t own_process, Point point) {
    std::optional<WindowHandle> picked;
    desktop.EnumerateTopLevelWindows([&](WindowHandle window) {
        if (IsPickedAt(desktop, window, own_process, point)) {
            picked = window;
            return false;
        }
        return true;
    });
    return picked;
}

std::optional<Rect> HighlightRect(PickSource& desktop, WindowHandle window) {
    Rect rect;
    if (!desktop.WindowRect(window, rect)) {
        return std::nullopt;
    }
    Rect frame;
    if (desktop.VisibleFrame(window, frame) && frame.Width() > 0 && frame.Height() > 0) {
        return frame;
    }
    return rect;
}

}  // namespace core
