#pragma once
// Numbers as UTF-16 text for the user interface and for batch lines, and back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Appends the decimal digits of value; allocates nothing when text has room.
void AppendDecimal(std::u16string& text, std::uint64_t value);

// value in decimal, with a minus sign when negative.
std::u16string DecimalText(std::int64_t value);

// The whole text of a number edit as a decimal integer: ASCII digits with an
// optional leading sign, nothing else, within 32 bits. Empty when it is not
// one; the page then puts the bar's position back into the edit.
std::optional<std::int32_t> ParseDecimalText(std::u16string_view text) noexcept;

// The whole text as a count, as a Content-Length header gives one: ASCII
// digits only, no sign, at most 19 of them so that any of them fits 64 bits.
// Empty when it is not one.
std::optional<std::uint64_t> ParseDigitsText(std::u16string_view text) noexcept;

}  // namespace core
