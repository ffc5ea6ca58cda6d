#include "win32/code_page.h"

#include <windows.h>

#include <string>

namespace ui {

unsigned ConsoleCodePage() {
    return ::GetOEMCP();
}

namespace {
// The flags each code page accepts: UTF-8 refuses WC_NO_BEST_FIT_CHARS (it
// has no best fit to refuse) but takes WC_ERR_INVALID_CHARS, which turns a
// lone surrogate into an error rather than U+FFFD; the other stateful and
// Unicode code pages take no flags at all. The round trip below catches any
// loss either way.
DWORD EncodingFlagsFor(unsigned code_page) {
    switch (code_page) {
        case CP_UTF8:
            return WC_ERR_INVALID_CHARS;
        case CP_UTF7:
        case 42:  // symbol
        case 50220:
        case 50221:
        case 50222:
        case 50225:
        case 50227:
        case 50229:
        case 52936:
        case 54936:
            return 0;
        default:
            return code_page >= 57002 && code_page <= 57011 ? 0 : WC_NO_BEST_FIT_CHARS;
    }
}
}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeExactly(std::u16string_view text, unsigned code_page) {
    if (text.empty()) {
        return std::vector<std::uint8_t>();
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const DWORD flags = EncodingFlagsFor(code_page);
    const int size = ::WideCharToMultiByte(code_page, flags, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    if (::WideCharToMultiByte(code_page, flags, wide, length, reinterpret_cast<char*>(bytes.data()), size, nullptr,
                              nullptr) != size) {
        return std::nullopt;
    }
    // The round trip is the test: a default character or a best fit comes
    // back as something else.
    const int back = ::MultiByteToWideChar(code_page, 0, reinterpret_cast<const char*>(bytes.data()), size, nullptr, 0);
    std::u16string decoded(static_cast<size_t>(std::max(back, 0)), u'\0');
    ::MultiByteToWideChar(code_page, 0, reinterpret_cast<const char*>(bytes.data()), size,
                          reinterpret_cast<wchar_t*>(decoded.data()), back);
    if (decoded != text) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace ui
