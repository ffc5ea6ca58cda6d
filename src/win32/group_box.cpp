#include "win32/group_box.h"

#include <commctrl.h>

namespace ui {

void GroupBox::Create(HWND parent, std::u16string_view caption) {
    CreateControl(WC_BUTTONW, WS_VISIBLE | WS_CLIPCHILDREN | BS_GROUPBOX, WS_EX_CONTROLPARENT, parent, caption);
}

LRESULT GroupBox::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    LRESULT result = 0;
    if (ReflectToChild(message, wparam, lparam, result)) {
        return result;
    }
    if (message == WM_ERASEBKGND) {
        // A group box draws only its frame; as a container its inside must be
        // cleared too, or the parts no child covers keep old pixels.
        RECT r{};
        ::GetClientRect(Handle(), &r);
        ::FillRect(reinterpret_cast<HDC>(wparam), &r, ::GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
