#include "core/text.h"

#include <atomic>

#include "core/text_tables.h"

namespace core {

namespace {
// Relaxed: the language is set before any other thread starts, and a thread
// that reads it later sees it through its own start.
std::atomic<Language> gLanguage{Language::Japanese};

std::size_t IndexOf(TextId id) {
    return static_cast<std::size_t>(id);
}
}  // namespace

void SetLanguage(Language language) {
    gLanguage.store(language, std::memory_order_relaxed);
}

Language CurrentLanguage() {
    return gLanguage.load(std::memory_order_relaxed);
}

std::u16string_view Text(TextId id) {
    return TextIn(CurrentLanguage(), id);
}

std::u16string_view TextIn(Language language, TextId id) {
    return TextTable(language)[IndexOf(id)];
}

std::span<const std::u16string_view, kTextCount> TextTable(Language language) {
    return language == Language::English ? texts::kEnglish : texts::kJapanese;
}

std::string_view TextKey(TextId id) {
    return texts::kKeys[IndexOf(id)];
}

}  // namespace core
