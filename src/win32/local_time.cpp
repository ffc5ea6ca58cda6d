/*
 * Reads the local clock once and formats its date or its time for the user's locale.
 */
#include "win32/local_time.h"

#include <windows.h>

#include "win32/wide.h"

namespace ui {

std::u16string FormatLocalTime(LocalTimePart part) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    wchar_t text[128] = {};
    // The count returned includes the terminating null, so success is at least 1 and 0 means
    // failure.
    const int n = part == LocalTimePart::ShortDate
                      ? ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, text, 128, nullptr)
                      : ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &now, nullptr, text, 128);
    return n > 0 ? U16(text) : std::u16string();
}

}  // namespace ui
