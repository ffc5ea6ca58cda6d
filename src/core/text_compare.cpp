/*
 * Compares UTF-16 texts without a locale, either exactly or with ASCII capitals folded; the prefix
 * test is built on the folding comparison.
 */
#include "core/text_compare.h"

#include <algorithm>
#include <cstring>

namespace core {

namespace {
char16_t FoldAscii(char16_t c) noexcept {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
}  // namespace

bool SameText(std::u16string_view a, std::u16string_view b) noexcept {
    // Empty views may hold a null pointer, which memcmp must not get.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

int CompareTextOrdinalIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = FoldAscii(a[i]);
        const char16_t y = FoldAscii(b[i]);
        // Letters compare as small ones, so "_" (0x5F) sorts before "A" (taken as 0x61).
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithAsciiIgnoreCase(std::u16string_view text, std::u16string_view prefix) noexcept {
    // The length test comes first because substr would quietly shorten.
    return text.size() >= prefix.size() &&
           CompareTextOrdinalIgnoreCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace core
