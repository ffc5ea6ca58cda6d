/*
 * Wraps the system check box and keeps no copy of its state: Checked asks the control each time.
 */
#include "win32/check_box.h"

#include <commctrl.h>

namespace ui {

void CheckBox::Create(HWND parent, std::u16string_view caption) {
    CreateControl(WC_BUTTONW, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, parent, caption);
}

bool CheckBox::Checked() const { return ::SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
    if (!Exists() || Checked() == checked) {
        return;
    }
    ::SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // BM_SETCHECK sends no BN_CLICKED, so the handler has to be run from here.
    if (OnClick) {
        OnClick();
    }
}

bool CheckBox::OnCommand(WORD code) {
    if (code != BN_CLICKED) {
        return false;
    }
    // BS_AUTOCHECKBOX has already flipped the box, so the handler reads the new state.
    if (OnClick) {
        OnClick();
    }
    return true;
}

}  // namespace ui
