/*
 * Pairs each tab of the common control with a child Panel, the index in fPages being the tab's
 * index. Adding a tab, selecting one from code and a user's click all end in ShowSelectedPage, but
 * only the click runs OnChange. A resize goes to LayoutPages.
 */
#include "win32/tab_control.h"

#include <commctrl.h>

#include <string>

#include "win32/wide.h"

namespace ui {

void TabControl::Create(HWND parent) {
    CreateControl(WC_TABCONTROLW, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
                  parent);
}

Panel& TabControl::AddPage(std::u16string_view caption) {
    std::u16string text(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(W(text));
    // Taken before the page is stored, so the tab goes last and matches its page's slot: with two
    // pages present, both get index 2.
    const int index = static_cast<int>(fPages.size());
    ::SendMessageW(Handle(), TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
    auto page = std::make_unique<Panel>();
    page->Create(Handle(), false);
    fPages.push_back(std::move(page));
    LayoutPages();
    ShowSelectedPage();
    return *fPages.back();
}

int TabControl::TabIndex() const { return static_cast<int>(::SendMessageW(Handle(), TCM_GETCURSEL, 0, 0)); }

// TCM_SETCURSEL sends no TCN_SELCHANGE, so the page must be switched here.
void TabControl::SetTabIndex(int index) {
    ::SendMessageW(Handle(), TCM_SETCURSEL, index, 0);
    ShowSelectedPage();
}

void TabControl::LayoutPages() {
    RECT r{};
    ::GetClientRect(Handle(), &r);
    ::SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    for (auto& page : fPages) {
        page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

// With no tab selected the index is -1, and every page is hidden.
void TabControl::ShowSelectedPage() {
    const int selected = TabIndex();
    for (int i = 0; i < PageCount(); ++i) {
        fPages[static_cast<size_t>(i)]->SetVisible(i == selected);
    }
}

bool TabControl::OnNotify(NMHDR* header, LRESULT&) {
    if (header->code == TCN_SELCHANGE) {
        ShowSelectedPage();
        if (OnChange) {
            OnChange();
        }
        return true;
    }
    return false;
}

LRESULT TabControl::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // The control handles its new size first; LayoutPages then measures the result.
    const LRESULT result = DefaultHandler(message, wparam, lparam);
    if (message == WM_SIZE) {
        LayoutPages();
    }
    return result;
}

}  // namespace ui
