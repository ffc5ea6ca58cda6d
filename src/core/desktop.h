#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "core/shadow_kind.h"
#include "core/strip_shape.h"
#include "core/window_corners.h"
#include "core/window_reader.h"

namespace core {

// How a shadow strip looks; fixed when the strip is created.
struct StripLook {
    StripSide Side = StripSide::Top;
    // None when the settings name a mode the program does not offer: the strip
    // stays fully transparent.
    std::optional<ShadowMode> Mode = ShadowMode::Solid;
    double SigmoidR = 1.1;
    std::int32_t ShowDelay = 0;     // ms before the fade-in starts
    std::int32_t ShowDuration = 0;  // ms of the fade from 0 to 255; 0 = at once
    // False when the user turned the system's animations off: the strip then
    // appears at full strength once the delay is over.
    bool FadeIn = true;
};

// One shadow strip window, as the engine drives it. Destroying the object
// closes the window.
class ShadowStrip {
public:
    virtual ~ShadowStrip() = default;
    virtual WindowHandle Handle() const = 0;
    // Called once, right after creation, before any colour or size.
    virtual void SetLook(const StripLook& look) = 0;
    // Constant alpha asked for: a rise fades in, a drop applies at once; an
    // unchanged value costs nothing.
    virtual void SetAlpha(std::uint8_t alpha) = 0;
    // ARGB colour; an unchanged value costs nothing.
    virtual void SetShadowColor(std::uint32_t color) = 0;
    // What the next placement shows of the whole strip; given before every
    // placement. An unchanged shape costs nothing.
    virtual void SetShape(const StripShape& shape) = 0;
    // Takes the strip off the screen and keeps it: alpha, colour and fade stay
    // as they are, and the next placement shows it again as it was.
    virtual void Hide() = 0;
};

// One display monitor, in physical pixels (the programs are per-monitor DPI
// aware), and the dots per inch the system scales it by.
struct Monitor {
    Rect Bounds;    // the whole screen
    Rect WorkArea;  // without the taskbar and other bars docked at its edges
    std::uint32_t Dpi = 96;

    bool operator==(const Monitor&) const = default;
};

// A desktop that tells nothing of its monitors: one that reaches everywhere,
// at 96 DPI, so that no strip is ever cut and no window covers it.
inline constexpr Monitor kEverywhereMonitor = {
    {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
     std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
    {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
     std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
    96};

// The desktop as the shadow engine sees it: the windows it reads, what the
// compositor says of them, and the strip windows it makes and places. The
// program implements it with the window manager; the tests with a simulated
// desktop. The reader is a virtual base, so that a desktop takes its reads
// from the reader both programs share and adds only what is the engine's own.
class Desktop : public virtual WindowReader {
public:
    // What the system says of the screen and its look. The engine reads these
    // once per pass, so they should answer quickly, from what the system has
    // said since it last announced a change if need be. The defaults describe
    // the desktop as it was before the system said any of it: one endless
    // monitor at 96 DPI, square corners, animations on, no high contrast.

    // Every monitor; the span stays valid until the next call.
    virtual std::span<const Monitor> Monitors() { return {&kEverywhereMonitor, 1}; }
    // The radius, in pixels at 96 DPI, of the corners the system rounds on
    // ordinary top-level windows; 0 where it rounds none.
    virtual std::int32_t SystemCornerRadius() { return 0; }
    // Whether the system animates what windows show (client-area animations).
    virtual bool ClientAreaAnimation() { return true; }
    // Whether a high-contrast theme is on: the system then draws no shadows.
    virtual bool HighContrast() { return false; }
    // The window's own wish for its corners; none when the system will not
    // say, as Windows 11 never does (the attribute can be set, not read).
    // These two are asked only where the system rounds corners, and only when
    // the window's strips are placed after it changed or came back on screen.
    virtual std::optional<CornerPreference> WindowCornerPreference(WindowHandle /*window*/) { return std::nullopt; }
    // Whether the system has arranged the window: snapped to a screen edge or
    // into a layout. Windows 11 does not round such windows.
    virtual bool IsArranged(WindowHandle /*window*/) { return false; }

    // A new, hidden strip window with no owner; null when no window could be made.
    virtual std::unique_ptr<ShadowStrip> CreateStrip() = 0;
    // Moves and sizes the strip, stacks it directly below target and shows it
    // without activating it. False when the system refuses.
    virtual bool PlaceStripBelow(ShadowStrip& strip, WindowHandle target, const Rect& bounds) = 0;
};

}  // namespace core
