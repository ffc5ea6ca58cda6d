/*
 * Writes integers as decimal UTF-16 text and parses them back, checking ranges so that no step
 * overflows. The parsers take the whole text or nothing: one foreign character, even a space,
 * gives an empty result.
 */
#include "core/number_text.h"

namespace core {

void AppendDecimal(std::u16string& text, std::uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits.
    char16_t digits[20];
    std::size_t n = 0;
    // The body runs once even for zero, which gives "0". Digits come out lowest first, so the loop
    // below appends them backwards.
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

std::optional<std::int32_t> ParseDecimalText(std::u16string_view text) noexcept {
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Up to 2^31, the magnitude of the most negative value.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - u'0');
        // Checked after every digit, so the magnitude stays far below the 64-bit limit however
        // long the text is.
        if (magnitude > kLimit) {
            return std::nullopt;
        }
    }
    // 2147483648 fits only with a minus sign.
    if (!negative && magnitude == kLimit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::uint64_t> ParseDigitsText(std::u16string_view text) noexcept {
    if (text.empty() || text.size() > 19) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - u'0');
    }
    return value;
}

}  // namespace core
