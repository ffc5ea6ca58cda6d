#include "win32/locale_compare.h"

#include <windows.h>

#include <climits>

namespace ui {

int CompareTextLocaleIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept {
    if (a.size() > INT_MAX || b.size() > INT_MAX) {
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }
    const int r = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                                   reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                                   reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()));
    return r == 0 ? 0 : r - CSTR_EQUAL;
}

}  // namespace ui
