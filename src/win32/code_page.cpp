#include "win32/code_page.h"

#include <windows.h>

#include <string>

namespace ui {

unsigned ConsoleCodePage() {
    return ::GetOEMCP();
}

std::optional<std::vector<std::uint8_t>> EncodeExactly(std::u16string_view text, unsigned code_page) {
    if (text.empty()) {
        return std::vector<std::uint8_t>();
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int size = ::WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    ::WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide, length, reinterpret_cast<char*>(bytes.data()), size,
                          nullptr, nullptr);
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
