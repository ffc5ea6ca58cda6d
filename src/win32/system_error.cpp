/*
 * Turns a Windows error code into text by asking the system, and falls back to a message of the
 * program's own with the number in it when the system has none.
 */
#include "win32/system_error.h"

#include <windows.h>

#include "core/text_format.h"
#include "win32/wide.h"

namespace ui {

std::u16string SystemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (n > 0 && buffer) {
        text = U16(buffer, n);
        // System messages usually end in a line break: "Access is denied.\r\n" becomes "Access is
        // denied."
        while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) {
            text.pop_back();
        }
    }
    ::LocalFree(buffer);
    if (text.empty()) {
        const std::string digits = std::to_string(code);
        text = core::FormatText(core::TextId::SystemErrorCode, std::u16string(digits.begin(), digits.end()));
    }
    return text;
}

}  // namespace ui
