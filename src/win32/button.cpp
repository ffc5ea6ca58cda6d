/*
 * Wraps the system push button; a click arrives as a BN_CLICKED command and is passed on to
 * OnClick.
 */
#include "win32/button.h"

#include <commctrl.h>

namespace ui {

void Button::Create(HWND parent, std::u16string_view caption) {
    CreateControl(WC_BUTTONW, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, parent, caption);
}

void Button::SetShield(bool shield) {
    fShield = shield;
    ::SendMessageW(Handle(), BCM_SETSHIELD, 0, shield ? TRUE : FALSE);
}

bool Button::OnCommand(WORD code) {
    // With no handler set, the click is reported as not handled.
    if (code == BN_CLICKED && OnClick) {
        OnClick();
        return true;
    }
    return false;
}

}  // namespace ui
