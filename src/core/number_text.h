#pragma once
// Numbers as UTF-16 text for the user interface and for batch lines.

#include <cstdint>
#include <string>

namespace core {

// Appends the decimal digits of value; allocates nothing when text has room.
void AppendDecimal(std::u16string& text, std::uint64_t value);

// value in decimal, with a minus sign when negative.
std::u16string DecimalText(std::int64_t value);

}  // namespace core
