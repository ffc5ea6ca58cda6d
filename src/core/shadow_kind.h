#pragma once
// Which side of its window a strip lies on, and how its shadow falls off.
// Both come into the program as integers (a strip's slot, the settings file):
// ShadowModeFromSetting is the one place a stored integer becomes a mode.

#include <array>
#include <cstdint>
#include <optional>

namespace core {

// The order is the strip's slot in its window's item.
enum class StripSide : std::uint8_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

inline constexpr std::array<StripSide, 4> kStripSides = {StripSide::Top, StripSide::Bottom, StripSide::Left,
                                                         StripSide::Right};

inline constexpr std::size_t SlotOf(StripSide side) { return static_cast<std::size_t>(side); }

// The values are the settings file's and the mode list's order.
enum class ShadowMode : std::uint8_t { Solid = 0, Linear = 1, Sigmoid = 2 };

// The mode a stored integer names; none for a value the program does not
// offer (a damaged or newer settings file), which draws no shadow.
inline constexpr std::optional<ShadowMode> ShadowModeFromSetting(std::int32_t value) {
    if (value < 0 || value > static_cast<std::int32_t>(ShadowMode::Sigmoid)) {
        return std::nullopt;
    }
    return static_cast<ShadowMode>(value);
}

inline constexpr std::int32_t SettingOf(ShadowMode mode) { return static_cast<std::int32_t>(mode); }

}  // namespace core
