#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The value of one ASCII hexadecimal digit (either case); -1 for anything else.
int HexDigitValue(char16_t c) noexcept;

// Any text to a 32-bit value: the ASCII hexadecimal digits of the text, in
// order, at most the first eight, read as a number; 0 when there are none.
// Everything else (spaces, signs, "$", the "x" of "0x", full-width digits) is
// skipped, so a prefix's "0" counts as a digit. Never fails.
std::uint32_t HexTextToInt(std::u16string_view text) noexcept;

// A style word as it is shown everywhere: exactly eight upper-case hexadecimal
// digits, zero-padded.
std::u16string FormatHex8(std::uint32_t value);

}  // namespace core
