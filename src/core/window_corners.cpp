#include "core/window_corners.h"

namespace core {

namespace {
constexpr std::uint32_t kFirstRoundingBuild = 22000;
constexpr std::int32_t kRoundedCornerRadius = 8;
}  // namespace

std::int32_t SystemCornerRadiusAt96(std::uint32_t windows_build, bool remote_session) {
    return windows_build >= kFirstRoundingBuild && !remote_session ? kRoundedCornerRadius : 0;
}

std::int32_t CornerRadiusAt96(std::int32_t system_radius, const WindowCorners& window) {
    if (system_radius <= 0 || window.Maximized || window.Arranged) {
        return 0;
    }
    switch (window.Preference.value_or(CornerPreference::Default)) {
        case CornerPreference::DoNotRound:
            return 0;
        case CornerPreference::RoundSmall:
            return kSmallCornerRadius;
        case CornerPreference::Default:
        case CornerPreference::Round:
            break;
    }
    return system_radius;
}

}  // namespace core
