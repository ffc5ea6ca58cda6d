#pragma once

#include <string_view>

namespace core {

// Case-insensitive three-way comparison of UTF-16 texts (<0, 0, >0). The
// program injects the platform's locale-aware one; the core never assumes a
// locale of its own.
using TextCompare = int (*)(std::u16string_view a, std::u16string_view b) noexcept;

// Portable fallback: folds ASCII letters only, then compares code units. Used
// where no platform collation exists (native tests, fuzzing).
int CompareTextOrdinalIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept;

}  // namespace core
