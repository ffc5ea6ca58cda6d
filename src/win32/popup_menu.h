#pragma once

#include <windows.h>

#include <functional>
#include <string_view>
#include <vector>

#include "win32/unique_handle.h"

namespace ui {

class PopupMenu {
public:
    PopupMenu();
    // shortcut is only shown beside the caption ("Ctrl+C"); the owner handles
    // the keys. Returns the item's id, for SetChecked.
    UINT AddItem(std::u16string_view caption, std::function<void()> on_click, std::u16string_view shortcut = {});
    // A check mark beside the item, or none.
    void SetChecked(UINT item, bool checked);
    bool Checked(UINT item) const;
    void AddSeparator();
    // Shows the menu at a screen point for owner and runs the chosen item.
    void Popup(HWND owner, POINT at);
    HMENU Handle() const { return fMenu.Get(); }

    // Runs just before the menu shows.
    std::function<void()> OnPopup;

private:
    MenuHandle fMenu;
    std::vector<std::function<void()>> fItems;
};

}  // namespace ui
