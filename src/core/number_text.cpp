#include "core/number_text.h"

namespace core {

void AppendDecimal(std::u16string& text, std::uint64_t value) {
    char16_t digits[20];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) {
        text += digits[--n];
    }
}

std::u16string DecimalText(std::int64_t value) {
    std::u16string text;
    if (value < 0) {
        text += u'-';
        // Negated in unsigned arithmetic, so the smallest value has no overflow.
        AppendDecimal(text, 0 - static_cast<std::uint64_t>(value));
    } else {
        AppendDecimal(text, static_cast<std::uint64_t>(value));
    }
    return text;
}

}  // namespace core
