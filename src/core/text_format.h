#pragma once
// Texts with values in them: "{0}", "{1}", ... in a text stand for the
// arguments in that order, so that each language puts them where its grammar
// wants them ("{0} 展開中...", "Extracting {0}...").

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/text.h"

namespace core {

// The pattern with every "{n}" replaced by args[n]. A placeholder without an
// argument, and any other brace, stays as written: a table fault then shows
// on the screen instead of losing a word.
std::u16string FormatPattern(std::u16string_view pattern, std::span<const std::u16string_view> args);

// The text in the chosen language with its placeholders filled in. The
// arguments are texts already (numbers through DecimalText).
template <typename... Args>
std::u16string FormatText(TextId id, const Args&... args) {
    const std::array<std::u16string_view, sizeof...(Args)> list{std::u16string_view(args)...};
    return FormatPattern(Text(id), list);
}

}  // namespace core
