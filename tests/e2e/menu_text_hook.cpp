// Loaded into a program whose popup menu a test reads: a menu's items can
// only be read in the process that owns the menu. The test sends the menu's
// window kReadMenuItems with a buffer in that process (wparam) and its size
// in characters (lparam); this hook, called there before the window sees the
// message, writes the items into it, each ended by a line feed.
#include <windows.h>

#include "menu_text_hook.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK MenuTextHook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && call->message == ::RegisterWindowMessageW(kReadMenuItemsMessage)) {
        auto* out = reinterpret_cast<wchar_t*>(call->wParam);
        const int size = static_cast<int>(call->lParam);
        const auto menu = reinterpret_cast<HMENU>(::SendMessageW(call->hwnd, MN_GETHMENU, 0, 0));
        const int count = menu ? ::GetMenuItemCount(menu) : 0;
        int used = 0;
        // Room is kept for the line feed and the terminating zero.
        for (int i = 0; i < count && used + 2 < size; ++i) {
            used += ::GetMenuStringW(menu, static_cast<UINT>(i), out + used, size - used - 1, MF_BYPOSITION);
            out[used++] = L'\n';
        }
        out[used] = L'\0';
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}
