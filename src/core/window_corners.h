#pragma once

#include <cstdint>
#include <optional>

namespace core {

// How a window asks the system to shape its corners (on systems that round them).
enum class CornerPreference : std::uint8_t {
    Default,     // as the system sees fit
    Round,       // the system's radius
    RoundSmall,  // the small radius
    DoNotRound,  // square
};

// The radius, at 96 DPI, of the small rounded corners a window may ask for.
inline constexpr std::int32_t kSmallCornerRadius = 4;

// The radius, at 96 DPI, of the corners the system rounds on ordinary
// top-level windows: 8 from Windows 11 (build 22000) on, none before; none
// either in a remote session, whose windows Windows 11 draws square.
std::int32_t SystemCornerRadiusAt96(std::uint32_t windows_build, bool remote_session);

// What the system's rounding of one window depends on, besides the system's
// own radius.
struct WindowCorners {
    bool Maximized = false;
    // Snapped to an edge or into a layout by the system.
    bool Arranged = false;
    // The window's wish; none where the system will not tell it (Windows 11
    // lets a program set it but not read it back).
    std::optional<CornerPreference> Preference;
};

// The corner radius at 96 DPI that the system gives a window. A system that
// rounds nothing (radius 0, as in a remote session) rounds nothing for
// anybody; nor does it round a maximized or an arranged window. Any other
// window has the system's radius unless it is known to ask for small or
// square corners: a wish nobody can read counts as the default, which is
// what nearly every window has.
std::int32_t CornerRadiusAt96(std::int32_t system_radius, const WindowCorners& window);

}  // namespace core
