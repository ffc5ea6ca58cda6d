/*
 * Builds the pieces of a trace line: the error, status and exception texts can serve as the "what"
 * that TraceLine joins to a place.
 */
#include "core/trace_text.h"

#include <cstring>
#include <span>

#include "core/hex_text.h"
#include "core/number_text.h"
#include "core/utf8.h"

namespace core {

namespace {
void AppendOneLine(std::u16string& line, std::u16string_view text) {
    for (char16_t c : text) {
        line.push_back(c < u' ' || c == u'\x7F' ? u' ' : c);
    }
}
}  // namespace

std::u16string TraceLine(std::u16string_view where, std::u16string_view what) {
    std::u16string line;
    // The 3 covers the colon, the blank and the line feed; AppendOneLine writes one unit for each
    // it reads.
    line.reserve(where.size() + what.size() + 3);
    AppendOneLine(line, where);
    line += u": ";
    AppendOneLine(line, what);
    line += u'\n';
    return line;
}

std::u16string SystemErrorTraceText(std::uint32_t code) {
    std::u16string text = u"error ";
    AppendDecimal(text, code);
    return text;
}

std::u16string StatusTraceText(std::uint32_t status) { return u"status 0x" + FormatHex8(status); }

std::u16string ExceptionTraceText(const char* what) {
    if (what == nullptr || *what == '\0') {
        return u"exception without a text";
    }
    // strlen needs the null test above and a terminated string. Line breaks are still in the
    // result; TraceLine flattens them.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(what);
    return u"exception: " + DecodeUtf8(std::span<const std::uint8_t>(bytes, std::strlen(what)));
}

}  // namespace core
