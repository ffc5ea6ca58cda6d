#pragma once

#include <string>
#include <string_view>

namespace ui {

// The user's locale-aware comparison, ignoring case (CompareStringW with
// NORM_IGNORECASE): the order of class-name lists on this system.
int CompareTextLocaleIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept;

// The fold of a text for a search that ignores case, in every script
// (LCMapStringEx, invariant locale, lower case): a core::TextFold. folded is
// overwritten and keeps its storage. Should the system refuse, the core's
// portable fold stands in.
void FoldCaseForSearch(std::u16string_view text, std::u16string& folded);

}  // namespace ui
