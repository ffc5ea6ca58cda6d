#include "win32/popup_menu.h"

#include <string>

#include "win32/wide.h"

namespace ui {

PopupMenu::PopupMenu() : fMenu(::CreatePopupMenu()) {}

UINT PopupMenu::AddItem(std::u16string_view caption, std::function<void()> on_click, std::u16string_view shortcut) {
    fItems.push_back(std::move(on_click));
    std::u16string text(caption);
    if (!shortcut.empty()) {
        text += u"\t";
        text += shortcut;
    }
    const auto id = static_cast<UINT>(fItems.size());
    ::AppendMenuW(fMenu.Get(), MF_STRING, id, W(text));
    return id;
}

void PopupMenu::SetChecked(UINT item, bool checked) {
    ::CheckMenuItem(fMenu.Get(), item, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool PopupMenu::Checked(UINT item) const {
    return (::GetMenuState(fMenu.Get(), item, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void PopupMenu::AddSeparator() { ::AppendMenuW(fMenu.Get(), MF_SEPARATOR, 0, nullptr); }

void PopupMenu::Popup(HWND owner, POINT at) {
    if (OnPopup) {
        OnPopup();
    }
    // Without the foreground the menu would not close when the user clicks elsewhere.
    ::SetForegroundWindow(owner);
    const UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON |
                       (::GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 on dismissal, instead of posting
    // WM_COMMAND.
    const auto chosen = static_cast<size_t>(::TrackPopupMenuEx(fMenu.Get(), flags, at.x, at.y, owner, nullptr));
    ::PostMessageW(owner, WM_NULL, 0, 0);
    if (chosen >= 1 && chosen <= fItems.size() && fItems[chosen - 1]) {
        fItems[chosen - 1]();
    }
}

}  // namespace ui
