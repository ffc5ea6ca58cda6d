#include "win32/combo_box.h"

#include <commctrl.h>

#include <algorithm>

#include "win32/wide.h"

namespace ui {

namespace {
// Items the open list shows before it scrolls.
constexpr int kDropDownItems = 8;
}  // namespace

void ComboBox::Create(HWND parent) {
    CreateControl(WC_COMBOBOXW, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, parent);
    ::SendMessageW(Handle(), CB_SETMINVISIBLE, kDropDownItems, 0);
}

void ComboBox::SetBounds(int x, int y, int width, int height) {
    // The height a drop-down list is given is that of the open list (the
    // closed box keeps the height of its font), so a box given its closed
    // height would open on an empty list.
    const int field = static_cast<int>(::SendMessageW(Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    const int item = static_cast<int>(::SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
    Window::SetBounds(x, y, width, std::max(height, field + 8 + item * kDropDownItems));
}

void ComboBox::SetItems(std::initializer_list<std::u16string_view> items) {
    ClearItems();
    for (std::u16string_view item : items) {
        AddItem(item);
    }
}

void ComboBox::AddItem(std::u16string_view text) {
    const std::u16string item(text);
    ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(item)));
}

void ComboBox::ClearItems() { ::SendMessageW(Handle(), CB_RESETCONTENT, 0, 0); }

int ComboBox::ItemCount() const { return std::max(0, static_cast<int>(::SendMessageW(Handle(), CB_GETCOUNT, 0, 0))); }

std::u16string ComboBox::Item(int index) const {
    const LRESULT length = ::SendMessageW(Handle(), CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR) {
        return {};
    }
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const LRESULT n = ::SendMessageW(Handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(n == CB_ERR ? 0 : static_cast<size_t>(n));
    return text;
}

int ComboBox::ItemIndex() const { return static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

void ComboBox::SetItemIndex(int index) {
    // CB_SETCURSEL does not notify, so no handler runs; out of range it clears.
    ::SendMessageW(Handle(), CB_SETCURSEL, (index >= 0 && index < ItemCount()) ? index : -1, 0);
}

bool ComboBox::OnCommand(WORD code) {
    if (code == CBN_SELCHANGE) {
        if (OnChange) {
            OnChange();
        }
        return true;
    }
    return false;
}

}  // namespace ui
