#pragma once

#include <string_view>

namespace core {

// Case-insensitive three-way comparison of UTF-16 texts (<0, 0, >0). The
// program injects the platform's locale-aware one; the core never assumes a
// locale of its own.
using TextCompare = int (*)(std::u16string_view a, std::u16string_view b) noexcept;

// Whether a and b hold the same code units, compared byte-wise: the standard
// comparison of char16_t strings goes one code unit at a time, too slow for
// the texts of every window in every pass.
bool SameText(std::u16string_view a, std::u16string_view b) noexcept;

// Portable fallback: folds ASCII letters only, then compares code units. Used
// where no platform collation exists (native tests, fuzzing).
int CompareTextOrdinalIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept;

// Whether text begins with prefix, the letters A-Z and a-z taken as equal
// (and nothing else folded: paths compare this way in the Startup folder).
bool StartsWithAsciiIgnoreCase(std::u16string_view text, std::u16string_view prefix) noexcept;

}  // namespace core
