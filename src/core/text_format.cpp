/*
 * Fills numbered placeholders in a single pass from left to right. An inserted argument is not
 * scanned again, so "{0}" inside an argument stays text.
 */
#include "core/text_format.h"

namespace core {

namespace {
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
}  // namespace

std::u16string FormatPattern(std::u16string_view pattern, std::span<const std::u16string_view> args) {
    std::u16string text;
    text.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == u'{') {
            // "{" digits "}"; an index too large for any argument list stays as written.
            std::size_t end = i + 1;
            std::size_t index = 0;
            // The test on index stops the digits before the product can overflow. With two
            // arguments "{12}" reaches 12 and stays as written; "{01}" reads as 1.
            while (end < pattern.size() && IsDigit(pattern[end]) && index < args.size()) {
                index = index * 10 + static_cast<std::size_t>(pattern[end] - u'0');
                ++end;
            }
            if (end > i + 1 && end < pattern.size() && pattern[end] == u'}' && index < args.size()) {
                text += args[index];
                i = end + 1;
                continue;
            }
        }
        text += pattern[i];
        ++i;
    }
    return text;
}

}  // namespace core
