#include "win32/locale_compare.h"

#include <windows.h>

#include <climits>

#include "core/text_fold.h"
#include "win32/trace.h"

namespace ui {

namespace {
// Lower-cases text into the whole of folded's size; the length of the result,
// 0 when refused (a result longer than that is refused too). An empty folded
// asks for the length only.
int LowerCase(std::u16string_view text, std::u16string& folded) {
    return ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, reinterpret_cast<const wchar_t*>(text.data()),
                           static_cast<int>(text.size()), reinterpret_cast<wchar_t*>(folded.data()),
                           static_cast<int>(folded.size()), nullptr, nullptr, 0);
}
}  // namespace

int CompareTextLocaleIgnoreCase(std::u16string_view a, std::u16string_view b) noexcept {
    if (a.size() > INT_MAX || b.size() > INT_MAX) {
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    }
    const int r = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                                   reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                                   reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()));
    return r == 0 ? 0 : r - CSTR_EQUAL;
}

void FoldCaseForSearch(std::u16string_view text, std::u16string& folded) {
    if (text.empty() || text.size() > INT_MAX) {
        core::FoldCaseBasic(text, folded);
        return;
    }
    // Lower-casing keeps the length of a text; should it not, the system
    // tells the length it needs.
    folded.resize(text.size());
    int length = LowerCase(text, folded);
    if (length == 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        folded.clear();
        const int needed = LowerCase(text, folded);
        if (needed > 0) {
            folded.resize(static_cast<std::size_t>(needed));
            length = LowerCase(text, folded);
        }
    }
    if (length <= 0) {
        TraceError(u"LCMapStringEx", ::GetLastError());
        core::FoldCaseBasic(text, folded);
        return;
    }
    folded.resize(static_cast<std::size_t>(length));
}

}  // namespace ui
