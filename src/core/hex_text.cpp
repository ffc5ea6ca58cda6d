/*
 * Converts between UTF-16 text and 32-bit values in hexadecimal, using plain ASCII ranges and no
 * locale.
 */
#include "core/hex_text.h"

namespace core {

int HexDigitValue(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    return -1;
}

std::uint32_t HexTextToInt(std::u16string_view text) noexcept {
    std::uint32_t value = 0;
    int kept = 0;
    for (const char16_t c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            continue;
        }
        // Each digit moves the earlier ones up four bits: "1G2" gives 0x1, then 0x12.
        value = value << 4 | static_cast<std::uint32_t>(digit);
        // Eight digits fill the word; whatever follows is dropped.
        if (++kept == 8) {
            break;
        }
    }
    return value;
}

std::u16string FormatHex8(std::uint32_t value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text(8, u'0');
    // Fills from the right, lowest four bits first; 0x2A ends as 0000002A because the remaining
    // zero bits write zeros.
    for (int i = 7; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    return text;
}

}  // namespace core
