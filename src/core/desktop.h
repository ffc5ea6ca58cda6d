#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace core {

// A platform window handle as an unsigned number (handles compare unsigned).
using WindowHandle = std::uintptr_t;

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    // In 64 bits: two far-apart 32-bit edges do not fit a 32-bit difference.
    std::int64_t Width() const { return std::int64_t{right} - left; }
    std::int64_t Height() const { return std::int64_t{bottom} - top; }
    bool operator==(const Rect&) const = default;
};

// Window style bits the engine looks at.
namespace style {
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Minimize = 0x20000000;
inline constexpr std::uint32_t Maximize = 0x01000000;
inline constexpr std::uint32_t ExLayered = 0x00080000;
}  // namespace style

// How a shadow strip looks; fixed when the strip is created.
struct StripLook {
    int ShadowStyle = 0;  // 0 top, 1 bottom, 2 left, 3 right
    int ShadowMode = 0;   // 0 solid, 1 linear, 2 sigmoid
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
};

// The desktop as the shadow engine sees it. The program implements it with
// the window manager; the tests with a simulated desktop. Every query may meet
// a window that has just been destroyed: it then fails (false / 0 / empty).
// ForegroundWindow and WindowRect may also be called from the engine's clock
// thread, between passes.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual WindowHandle ForegroundWindow() = 0;
    // Every top-level window in z-order, topmost first.
    virtual void EnumerateTopLevelWindows(const std::function<void(WindowHandle)>& visit) = 0;
    // The class name into buffer (at most buffer.size() - 1 characters, as
    // GetClassNameW does); returns the number of characters, 0 on failure.
    virtual std::size_t ClassName(WindowHandle window, std::span<char16_t> buffer) = 0;
    virtual std::uint32_t Style(WindowHandle window) = 0;
    virtual std::uint32_t ExStyle(WindowHandle window) = 0;
    virtual bool WindowRect(WindowHandle window, Rect& rect) = 0;
    virtual bool ClientRect(WindowHandle window, Rect& rect) = 0;
    // The constant alpha of a layered window; false when the query fails or
    // the window has none (no LWA_ALPHA).
    virtual bool LayeredAlpha(WindowHandle window, std::uint8_t& alpha) = 0;
    // The window directly below in z-order (0 when none).
    virtual WindowHandle NextInZOrder(WindowHandle window) = 0;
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
