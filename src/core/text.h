#pragma once
// Every text the programs show, in the language chosen at start. The texts
// live in src/texts/ja.txt and src/texts/en.txt; the build turns the keys of
// ja.txt into TextId. Names that files and other programs rely on (class
// names, the mutex, file names, clipboard formats) are no texts: they never
// come from here.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/text_id.h"

namespace core {

enum class Language { Japanese, English };

// The language of a Windows language identifier (a LANGID, as the user's
// display language gives it): Japanese for every Japanese one (primary
// language 0x11), English for any other.
constexpr Language LanguageOfLangId(std::uint16_t lang_id) {
    constexpr std::uint16_t kPrimaryJapanese = 0x11;  // LANG_JAPANESE
    return (lang_id & 0x3FF) == kPrimaryJapanese ? Language::Japanese : Language::English;
}

// Chosen once at start, before any window or thread: Text() reads it without
// a lock. Japanese until then, as the programs always were.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text in the chosen language; never empty.
std::u16string_view Text(TextId id);

// The text in the given language, whatever was chosen.
std::u16string_view TextIn(Language language, TextId id);

// The whole table of a language, in TextId order.
std::span<const std::u16string_view, kTextCount> TextTable(Language language);

// The key the tables give the text ("SettingsTabShadow"), for messages about them.
std::string_view TextKey(TextId id);

}  // namespace core
