#include "core/shadow_geometry.h"

#include <algorithm>

namespace core {

namespace {

std::int32_t Clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, -kMaxCoordinate, kMaxCoordinate));
}

bool IsEmpty(const Box& b) {
    return b.right <= b.left || b.bottom <= b.top;
}

Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Whether the two share at least one pixel.
bool Overlap(const Box& a, const Box& b) {
    return !IsEmpty(Intersection(a, b));
}

// Unsigned: two 32-bit extents multiplied do not fit a signed 64-bit number.
std::uint64_t Area(const Box& b) {
    return IsEmpty(b) ? 0 : static_cast<std::uint64_t>(b.Width()) * static_cast<std::uint64_t>(b.Height());
}

// What is left of cut once the monitor's screen is taken out: of the four
// pieces beside the monitor, the largest (the strip lies beside the window's
// frame, so that is the piece nearer the frame).
Box CutAway(const Box& cut, const Box& screen) {
    const std::array<Box, 4> pieces = {
        Box{cut.left, cut.top, std::min(cut.right, screen.left), cut.bottom},
        Box{std::max(cut.left, screen.right), cut.top, cut.right, cut.bottom},
        Box{cut.left, cut.top, cut.right, std::min(cut.bottom, screen.top)},
        Box{cut.left, std::max(cut.top, screen.bottom), cut.right, cut.bottom},
    };
    Box best{cut.left, cut.top, cut.left, cut.top};
    for (const Box& piece : pieces) {
        if (Area(piece) > Area(best)) {
            best = piece;
        }
    }
    return best;
}

}  // namespace

Rect ToRect(const Box& box) {
    return {Clamped(box.left), Clamped(box.top), Clamped(box.right), Clamped(box.bottom)};
}

std::int64_t ScaleForDpi(std::int64_t pixels_at_96, std::uint32_t dpi) {
    if (dpi == 0 || dpi == kBaseDpi) {
        return pixels_at_96;
    }
    const std::int64_t scaled = pixels_at_96 * static_cast<std::int64_t>(dpi);
    const std::int64_t half = kBaseDpi / 2;
    return (scaled >= 0 ? scaled + half : scaled - half) / static_cast<std::int64_t>(kBaseDpi);
}

std::optional<std::size_t> MonitorOf(const Rect& frame, std::span<const Monitor> monitors) {
    std::optional<std::size_t> best;
    std::uint64_t best_area = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::uint64_t area = Area(Intersection(ToBox(frame), ToBox(monitors[i].Bounds)));
        if (area > best_area) {
            best = i;
            best_area = area;
        }
    }
    return best;
}

bool CoversAMonitor(const Rect& frame, std::span<const Monitor> monitors) {
    return std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) {
        const Rect& s = m.Bounds;
        return s.right > s.left && s.bottom > s.top && frame.left <= s.left && frame.top <= s.top &&
               frame.right >= s.right && frame.bottom >= s.bottom;
    });
}

Rect ClipToMonitorsOf(const Rect& strip, const Rect& frame, std::span<const Monitor> monitors) {
    const Box window = ToBox(frame);
    const Box whole = ToBox(strip);
    // The bounding box of what lies on the frame's own monitors.
    Box cut{whole.left, whole.top, whole.left, whole.top};
    bool any = false;
    for (const Monitor& m : monitors) {
        const Box screen = ToBox(m.Bounds);
        if (!Overlap(window, screen)) {
            continue;
        }
        const Box part = Intersection(whole, screen);
        if (IsEmpty(part)) {
            continue;
        }
        cut = any ? Box{std::min(cut.left, part.left), std::min(cut.top, part.top), std::max(cut.right, part.right),
                        std::max(cut.bottom, part.bottom)}
                  : part;
        any = true;
    }
    // That box can still reach onto another monitor where the frame's
    // monitors leave a corner free (monitors of different heights side by side).
    for (const Monitor& m : monitors) {
        const Box screen = ToBox(m.Bounds);
        if (any && !Overlap(window, screen) && Overlap(cut, screen)) {
            cut = CutAway(cut, screen);
            any = !IsEmpty(cut);
        }
    }
    if (!any) {
        return {strip.left, strip.top, strip.left, strip.top};
    }
    return ToRect(cut);
}

std::array<StripPlacement, kStripSides.size()> LayOutStrips(const Box& g0, std::int64_t depth, std::int64_t radius,
                                                            const Rect& frame, std::span<const Monitor> monitors,
                                                            std::int64_t dx, std::int64_t dy) {
    const std::int64_t s = depth;
    const Box g{g0.left + dx, g0.top + dy, g0.right + dx, g0.bottom + dy};
    // A corner cannot be rounder than half the side it sits on.
    const std::int64_t r = std::max<std::int64_t>(0, std::min(radius, std::min(g.Width(), g.Height()) / 2));
    // Where the strips meet inside the silhouette. Unmoved, the frame hides
    // all of its inside and they meet where they always did; moved, each
    // reaches in to the frame's edge, so that nothing of the silhouette
    // shows uncovered, and no further than the strip of the other side.
    const bool cast = dx != 0 || dy != 0;
    const Box f = ToBox(frame);
    std::int64_t inner_top = g.top + r;
    std::int64_t inner_bottom = g.bottom - r;
    std::int64_t inner_left = g.left;
    std::int64_t inner_right = g.right;
    if (cast) {
        inner_top = std::max(inner_top, std::min(f.top, inner_bottom));
        inner_bottom = std::min(inner_bottom, std::max(f.bottom, inner_top));
        inner_left = std::max(inner_left, std::min(f.left, inner_right));
        inner_right = std::min(inner_right, std::max(f.right, inner_left));
    }
    // In slot order, with how far each reaches past its usual inner edge.
    const std::array<Box, kStripSides.size()> wholes = {
        Box{g.left - s, g.top - s, g.right + s, inner_top},
        Box{g.left - s, inner_bottom, g.right + s, g.bottom + s},
        Box{g.left - s, inner_top, inner_left, inner_bottom},
        Box{inner_right, inner_top, g.right + s, inner_bottom},
    };
    const std::array<std::int64_t, kStripSides.size()> inside = {inner_top - (g.top + r), (g.bottom - r) - inner_bottom,
                                                                 inner_left - g.left, g.right - inner_right};
    std::array<StripPlacement, kStripSides.size()> placements;
    for (std::size_t i = 0; i < wholes.size(); ++i) {
        const Rect whole = ToRect(wholes[i]);
        const Rect shown = ClipToMonitorsOf(whole, frame, monitors);
        StripPlacement& p = placements[i];
        p.Bounds = shown;
        // Clamped rectangles: every difference fits in 32 bits.
        p.Shape.WholeWidth = static_cast<std::int32_t>(whole.Width());
        p.Shape.WholeHeight = static_cast<std::int32_t>(whole.Height());
        p.Shape.Left = static_cast<std::int32_t>(std::int64_t{shown.left} - whole.left);
        p.Shape.Top = static_cast<std::int32_t>(std::int64_t{shown.top} - whole.top);
        p.Shape.Width = static_cast<std::int32_t>(shown.Width());
        p.Shape.Height = static_cast<std::int32_t>(shown.Height());
        p.Shape.Radius = static_cast<std::int32_t>(r);
        if (cast) {
            const auto to_whole = [](std::int64_t v, std::int32_t origin) {
                return static_cast<std::int32_t>(std::clamp(v - origin, -kMaxCoordinate, kMaxCoordinate));
            };
            p.Shape.Cast = true;
            p.Shape.Inside = static_cast<std::int32_t>(std::clamp<std::int64_t>(inside[i], 0, kMaxCoordinate));
            p.Shape.CoverLeft = to_whole(frame.left, whole.left);
            p.Shape.CoverTop = to_whole(frame.top, whole.top);
            p.Shape.CoverRight = to_whole(frame.right, whole.left);
            p.Shape.CoverBottom = to_whole(frame.bottom, whole.top);
        }
    }
    return placements;
}

}  // namespace core
