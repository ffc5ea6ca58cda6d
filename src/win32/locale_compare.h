#pragma once

#include <string_view>

namespace ui {

// The user's locale-aware comparison, ignoring case (CompareStringW with
// NORM_IGNORECASE): the order of class-name lists on this system.
int CompareTextLocaleIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept;

}  // namespace ui
