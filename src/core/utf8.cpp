/*
 * Decodes UTF-8 to UTF-16 without ever failing: a malformed sequence becomes U+FFFD and decoding
 * goes on behind the bytes it used.
 */
#include "core/utf8.h"

namespace core {

namespace {
void AppendCodePoint(std::u16string& text, char32_t c) {
    if (c >= 0x10000) {
        // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
        c -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        text.push_back(static_cast<char16_t>(c));
    }
}

}  // namespace

std::u16string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        std::size_t extra = 0;
        char32_t c = 0;
        // The smallest value that needs this length; C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        char32_t min = 0;
        if (lead < 0x80) {
            text.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, min = 0x10000;
        } else {
            text.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        std::size_t n = 1;
        for (; n <= extra && i + n < bytes.size() && (bytes[i + n] & 0xC0) == 0x80; ++n) {
            c = c << 6 | (bytes[i + n] & 0x3F);
        }
        if (n != extra + 1 || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            text.push_back(u'\uFFFD');
        } else {
            AppendCodePoint(text, c);
        }
        // n counts the lead and the continuation bytes taken, so E3 41 gives U+FFFD and then "A".
        // It is at least 1, so the loop advances.
        i += n;
    }
    return text;
}

}  // namespace core
