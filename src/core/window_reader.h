#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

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

// Window style bits the programs look at.
namespace style {
inline constexpr std::uint32_t Visible = 0x10000000;
inline constexpr std::uint32_t Minimize = 0x20000000;
inline constexpr std::uint32_t Maximize = 0x01000000;
inline constexpr std::uint32_t ExLayered = 0x00080000;
inline constexpr std::uint32_t ExTransparent = 0x00000020;
}  // namespace style

// The top-level windows of the desktop, read-only: what the shadow engine and
// WinLister's list ask of them. The programs read the window manager; the
// tests a simulated desktop. Every query may meet a window that has just been
// destroyed: it then fails (false / 0 / empty). ForegroundWindow and
// WindowRect may also be called from the shadow engine's clock thread,
// between passes.
class WindowReader {
public:
    virtual ~WindowReader() = default;

    virtual WindowHandle ForegroundWindow() = 0;
    // Every top-level window in z-order, topmost first.
    virtual void EnumerateTopLevelWindows(const std::function<void(WindowHandle)>& visit) = 0;
    // The class name into buffer (at most buffer.size() - 1 characters and a
    // terminator, as GetClassNameW does); returns the number of characters,
    // 0 on failure.
    virtual std::size_t ClassName(WindowHandle window, std::span<char16_t> buffer) = 0;
    // The caption text, with the same contract (as GetWindowTextW).
    virtual std::size_t WindowText(WindowHandle window, std::span<char16_t> buffer) = 0;
    virtual std::uint32_t Style(WindowHandle window) = 0;
    virtual std::uint32_t ExStyle(WindowHandle window) = 0;
    // Screen coordinates.
    virtual bool WindowRect(WindowHandle window, Rect& rect) = 0;
    // Client coordinates: left and top are 0.
    virtual bool ClientRect(WindowHandle window, Rect& rect) = 0;
    // The constant alpha of a layered window; false when the query fails or
    // the window has none (no LWA_ALPHA).
    virtual bool LayeredAlpha(WindowHandle window, std::uint8_t& alpha) = 0;
    // The window directly below in z-order (0 when none).
    virtual WindowHandle NextInZOrder(WindowHandle window) = 0;
    // Cloaked windows (another virtual desktop, a suspended app) are not on
    // screen, though their style says visible.
    virtual bool IsCloaked(WindowHandle window) = 0;
    // The frame the user sees, in screen coordinates, when the system reports
    // it (without the invisible resize borders a window rectangle may hold);
    // false when it does not say.
    virtual bool VisibleFrame(WindowHandle /*window*/, Rect& /*rect*/) { return false; }
    // The id of the process that owns the window (a child window too); 0
    // when the window has gone. A reader that does not answer leaves every
    // window without a program: the rules by program then match none.
    virtual std::uint32_t ProcessId(WindowHandle /*window*/) { return 0; }
    // The first child window of parent with exactly this class (class_name
    // views a NUL-terminated text); 0 when it has none or has gone.
    virtual WindowHandle ChildOfClass(WindowHandle /*parent*/, std::u16string_view /*class_name*/) { return 0; }
};

}  // namespace core
