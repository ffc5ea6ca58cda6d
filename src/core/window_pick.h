#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/window_reader.h"

namespace core {

// A point on the screen, in physical pixels.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// What picking a window by pointing at it asks of the desktop's top-level
// windows. Only reads: a window of any program, an elevated one too, can be
// picked, and none is touched. A window that has just gone makes each read
// fail (false / 0 / empty).
class PickSource {
public:
    virtual ~PickSource() = default;

    // Every top-level window in z-order, topmost first, until visit returns false.
    virtual void EnumerateTopLevelWindows(const std::function<bool(WindowHandle)>& visit) = 0;
    // Shown, and on the screen (not cloaked away by the system).
    virtual bool IsVisible(WindowHandle window) = 0;
    // Screen coordinates.
    virtual bool WindowRect(WindowHandle window, Rect& rect) = 0;
    // The frame the user sees, as WindowReader::VisibleFrame; false where the
    // system does not say.
    virtual bool VisibleFrame(WindowHandle window, Rect& rect) = 0;
    virtual std::uint32_t ExStyle(WindowHandle window) = 0;
    virtual std::u16string ClassName(WindowHandle window) = 0;
    // The process that made the window.
    virtual std::uint32_t ProcessId(WindowHandle window) = 0;
    // Whether a point inside the window's rectangle lies in its shape: a
    // window with a region of its own (round, say) leaves parts of its
    // rectangle to the windows beneath. Always true without one.
    virtual bool HitsShape(WindowHandle window, Point point) = 0;
};

// Whether point lies in rect, whose right and bottom edges are outside it.
inline bool Contains(const Rect& rect, Point point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// Layered and transparent to the mouse: a click there goes to the window
// beneath, as it does through a graphics driver's in-game overlay.
constexpr bool LetsClicksThrough(std::uint32_t ex_style) {
    constexpr std::uint32_t both = style::ExLayered | style::ExTransparent;
    return (ex_style & both) == both;
}

// The window a user points at: the one a click at the point would reach, the
// topmost visible top-level window whose shape holds the point and that does
// not let clicks through. The pointer also falls through the picking
// program's own windows (own_process) and through the strips and overlays of
// both programs (StripClassName), which lie over the windows they mark.
// Nothing when no such window is there.
std::optional<WindowHandle> PickWindowAt(PickSource& desktop, std::uint32_t own_process, Point point);

// What the overlay covers to show the picked window: the frame the user
// sees where the system reports one, so no invisible resize border is
// covered; else, or when the reported frame is empty, the window rectangle.
// Nothing once the window has gone.
std::optional<Rect> HighlightRect(PickSource& desktop, WindowHandle window);

}  // namespace core
