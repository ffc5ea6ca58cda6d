#pragma once
// The four-part versions of the version resource and the version file
// ("0.3.11.0"), compared part by part as numbers.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

using FourPartVersion = std::array<std::uint32_t, 4>;

// Exactly four parts of ASCII digits, each within 32 bits, separated by
// single dots; nothing for anything else (blanks, signs, empty parts).
std::optional<FourPartVersion> ParseFourPartVersion(std::u16string_view text) noexcept;

// Whether offered is a version above own: false when either is not four
// parts, so that a text nobody can order never looks newer.
bool IsVersionAbove(std::u16string_view offered, std::u16string_view own) noexcept;

}  // namespace core
