// Reaching the rows of the style bit dialog as a user does: the list view in
// it and a click on a row's check box.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace styletest {

inline HWND ListOf(HWND dialog) { return ::FindWindowExW(dialog, nullptr, WC_LISTVIEWW, nullptr); }

// A click where the control itself says the row's check box is.
inline bool ClickCheckBox(HWND list, int row) {
    ::SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT bounds{};
    bounds.left = LVIR_BOUNDS;
    ::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    const int y = (bounds.top + bounds.bottom) / 2;
    for (int x = bounds.left; x < bounds.left + 60; ++x) {
        LVHITTESTINFO hit{};
        hit.pt = {x, y};
        ::SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem == row && (hit.flags & LVHT_ONITEMSTATEICON)) {
            ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x + 2, y));
            ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x + 2, y));
            return true;
        }
    }
    return false;
}

}  // namespace styletest
