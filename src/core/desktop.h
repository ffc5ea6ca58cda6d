#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/shadow_kind.h"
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
    // Takes the strip off the screen and keeps it: alpha, colour and fade stay
    // as they are, and the next placement shows it again as it was.
    virtual void Hide() = 0;
};

// The desktop as the shadow engine sees it: the windows it reads, what the
// compositor says of them, and the strip windows it makes and places. The
// program implements it with the window manager; the tests with a simulated
// desktop. The reader is a virtual base, so that a desktop takes its reads
// from the reader both programs share and adds only what is the engine's own.
class Desktop : public virtual WindowReader {
public:
    // Cloaked windows (another virtual desktop, a suspended app) are not on screen.
    virtual bool IsCloaked(WindowHandle window) = 0;
    // The frame the user sees, in screen coordinates, when the system reports
    // it (without the invisible resize borders a window rectangle may hold);
    // false when it does not say.
    virtual bool VisibleFrame(WindowHandle /*window*/, Rect& /*rect*/) { return false; }

    // A new, hidden strip window with no owner; null when no window could be made.
    virtual std::unique_ptr<ShadowStrip> CreateStrip() = 0;
    // Moves and sizes the strip, stacks it directly below target and shows it
    // without activating it. False when the system refuses.
    virtual bool PlaceStripBelow(ShadowStrip& strip, WindowHandle target, const Rect& bounds) = 0;
};

}  // namespace core
