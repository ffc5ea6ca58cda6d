#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/desktop.h"
#include "core/shadow_kind.h"
#include "core/strip_shape.h"

namespace core {

// Where shadows go on a desktop of several monitors with their own DPI and
// rounded window corners: pure functions of rectangles, for the engine.

// The DPI at which the settings' sizes are pixels.
inline constexpr std::uint32_t kBaseDpi = 96;

// Geometry is done in 64 bits: rectangles and the sizes from the settings file
// are taken as they come, and their sums must not overflow.
struct Box {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;

    std::int64_t Width() const { return right - left; }
    std::int64_t Height() const { return bottom - top; }
    void Inflate(std::int64_t by) {
        left -= by;
        top -= by;
        right += by;
        bottom += by;
    }
};

inline Box ToBox(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Far beyond any screen, and small enough that a width or height of two such
// coordinates still fits in 32 bits: a huge shadow size from a settings file
// gives a huge strip, never a wrapped one.
inline constexpr std::int64_t kMaxCoordinate = std::int64_t{1} << 29;

// The box with every edge clamped to +-kMaxCoordinate.
Rect ToRect(const Box& box);

// Pixels at 96 DPI in pixels at dpi, to the nearest pixel with halves away
// from zero (as the system's MulDiv scales: 3 at 144 DPI is 4.5, which gives
// 5). A monitor that gives no DPI (0) counts as 96.
std::int64_t ScaleForDpi(std::int64_t pixels_at_96, std::uint32_t dpi);

// The monitor that holds the largest part of the frame (the first of equal
// ones), as the system picks a window's monitor; none when the frame lies on
// no monitor.
std::optional<std::size_t> MonitorOf(const Rect& frame, std::span<const Monitor> monitors);

// Whether the frame covers the whole screen of a monitor: a full-screen window.
bool CoversAMonitor(const Rect& frame, std::span<const Monitor> monitors);

// The part of a strip that may be shown beside a window with this visible
// frame: within the monitors the frame touches, and never on a monitor it
// does not touch (a window snapped to the edge of one monitor throws no
// shadow onto the next). Where these monitors do not form a rectangle, the
// strip keeps the largest part that obeys both. Empty (no width or no height)
// when nothing is left.
Rect ClipToMonitorsOf(const Rect& strip, const Rect& frame, std::span<const Monitor> monitors);

// Where one strip goes and what it shows.
struct StripPlacement {
    Rect Bounds;  // on screen; empty when nothing of it may be shown
    StripShape Shape;
};

// The four strips, in slot order, around g (the visible frame less the inner
// shift) at the given depth, for a silhouette with rounded corners of the
// given radius, cut to the monitors that the frame touches.
//
// With rounded corners the top and bottom strips reach radius further, under
// the window, and the side strips are 2 * radius shorter, so that the strips
// never overlap: the top and bottom ones draw the corners whole. With radius
// 0 the strips are the classic ones: top and bottom span the corners, the
// sides cover only the height of g.
//
// An offset (dx, dy) casts the shadow aside: the silhouette is g moved by it,
// and the strips lie around the moved silhouette. What of the silhouette's
// inside the frame then leaves bare is drawn at full strength; the strips
// reach into the silhouette as far as needed to cover it (top and bottom
// strips across its whole width, the sides between them) and never overlap.
// With no offset the strips are exactly those above.
std::array<StripPlacement, kStripSides.size()> LayOutStrips(const Box& g, std::int64_t depth, std::int64_t radius,
                                                            const Rect& frame, std::span<const Monitor> monitors,
                                                            std::int64_t dx = 0, std::int64_t dy = 0);

}  // namespace core
