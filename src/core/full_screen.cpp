#include "core/full_screen.h"

#include <array>
#include <string_view>

#include "core/shadow_geometry.h"
#include "core/window_rules.h"

namespace core {

namespace {
// The shell's desktop window: behind the icons, and behind them the wallpaper.
constexpr std::u16string_view kShellDesktopClasses[] = {u"Progman", u"WorkerW"};
}  // namespace

bool CoversItsMonitor(Desktop& desktop, WindowHandle window, const Rect& rect, std::span<const Monitor> monitors) {
    // The frame lies within the window rectangle: only a window rectangle
    // that covers a monitor is worth asking the compositor about, whose
    // frame leaves out the invisible resize borders.
    if (!CoversAMonitor(rect, monitors)) {
        return false;
    }
    Rect frame;
    return !desktop.VisibleFrame(window, frame) || CoversAMonitor(frame, monitors);
}

bool FullScreenInFront(Desktop& desktop, WindowHandle foreground, std::span<const Monitor> monitors) {
    if (foreground == 0) {
        return false;
    }
    const std::uint32_t style = desktop.Style(foreground);
    Rect rect;
    if ((style & style::Visible) == 0 || (style & style::Minimize) != 0 || !desktop.WindowRect(foreground, rect) ||
        !CoversItsMonitor(desktop, foreground, rect, monitors)) {
        return false;
    }
    // Asked last: only a window that covers a monitor gets this far.
    std::array<char16_t, ClassNameCapacity> name{};
    const std::u16string_view class_name(name.data(), desktop.ClassName(foreground, name));
    for (const std::u16string_view shell : kShellDesktopClasses) {
        if (SameClassName(class_name, shell)) {
            return false;
        }
    }
    return true;
}

}  // namespace core
