/*
 * Drives a list view control that stores no texts: while it draws, it asks for each cell's text
 * and each row's colour through the callbacks. The other methods are thin messages to the control
 * behind Handle(), so Create has to come first. Notifications reach OnNotify by way of the parent
 * window, which hands them back through Window::ReflectToChild. Mouse moves, keys and context menu
 * requests reach HandleMessage directly, because the control is subclassed.
 */
#include "win32/virtual_list_view.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "win32/wide.h"

namespace ui {

void VirtualListView::Create(HWND parent) {
    CreateControl(WC_LISTVIEWW,
                  WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                  WS_EX_CLIENTEDGE, parent);
    const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
    ::SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
}

int VirtualListView::AddColumn(std::u16string_view caption, int width) {
    std::u16string text(caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = W(text.data());
    column.cx = width;
    // The present count is both the position and the subitem of the new column, which puts it
    // last. With two columns there, the third gets 2, and OnGetCellText later receives that number
    // as its column.
    column.iSubItem = ColumnCount();
    return static_cast<int>(
        ::SendMessageW(Handle(), LVM_INSERTCOLUMNW, column.iSubItem, reinterpret_cast<LPARAM>(&column)));
}

int VirtualListView::ColumnCount() const {
    HWND header = reinterpret_cast<HWND>(::SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int VirtualListView::ColumnWidth(int column) const {
    return static_cast<int>(::SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, column, 0));
}

void VirtualListView::SetRowCount(int count) {
    ::SendMessageW(Handle(), LVM_SETITEMCOUNT, std::max(count, 0), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

int VirtualListView::RowCount() const { return static_cast<int>(::SendMessageW(Handle(), LVM_GETITEMCOUNT, 0, 0)); }

// The next paint asks for the visible texts again. FALSE leaves out erasing the background first,
// which would flicker.
void VirtualListView::Repaint() { ::InvalidateRect(Handle(), nullptr, FALSE); }

std::vector<int> VirtualListView::SelectedRows() const {
    std::vector<int> rows;
    // The search starts after the row it is given, so -1 lets row 0 be found, and the answer -1
    // ends the loop. With row 3 selected the steps are -1, 3, -1.
    for (int row = -1; (row = static_cast<int>(::SendMessageW(Handle(), LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
        rows.push_back(row);
    }
    return rows;
}

void VirtualListView::SelectRow(int row) {
    LVITEMW item{};
    // LVM_SETITEMSTATE changes only the bits named in stateMask, so the row's other states stay as
    // they are.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(Handle(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

void VirtualListView::EnsureVisible(int row) {
    ::SendMessageW(Handle(), LVM_ENSUREVISIBLE, row, FALSE);
}

VirtualListView::Hit VirtualListView::HitTest(POINT client) const {
    LVHITTESTINFO info{};
    info.pt = client;
    ::SendMessageW(Handle(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info));
    // A point beside or below the rows gives the default Hit, with -1 in both fields.
    if (!(info.flags & LVHT_ONITEM)) {
        return {};
    }
    return {info.iItem, info.iSubItem};
}

bool VirtualListView::OnNotify(NMHDR* header, LRESULT& result) {
    switch (header->code) {
        case LVN_GETDISPINFOW: {
            auto& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
            if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
                fText = OnGetCellText ? OnGetCellText(item.iItem, item.iSubItem) : std::u16string();
                // The control lends a buffer of cchTextMax characters, and one of them is kept for
                // the NUL. A buffer of 4 takes "abc" from "abcdef".
                const size_t n = std::min(fText.size(), static_cast<size_t>(item.cchTextMax - 1));
                std::copy_n(fText.begin(), n, reinterpret_cast<char16_t*>(item.pszText));
                item.pszText[n] = L'\0';
            }
            return true;
        }
        case NM_CUSTOMDRAW: {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                // Without this answer the control would not send the item stage below, and
                // OnRowTextColor would not be asked.
                result = CDRF_NOTIFYITEMDRAW;
            } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                if (OnRowTextColor) {
                    // An empty answer leaves clrText as the control set it, so the row keeps the
                    // usual colour.
                    if (const auto color = OnRowTextColor(static_cast<int>(draw->nmcd.dwItemSpec))) {
                        draw->clrText = *color;
                    }
                }
                result = CDRF_DODEFAULT;
            } else {
                result = CDRF_DODEFAULT;
            }
            return true;
        }
        case NM_DBLCLK: {
            if (OnDblClick) {
                POINT at{};
                ::GetCursorPos(&at);
                ::ScreenToClient(Handle(), &at);
                OnDblClick(at);
            }
            return true;
        }
        default:
            return false;
    }
}

LRESULT VirtualListView::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_MOUSEMOVE: {
            const int row = HitTest(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}).Row;
            if (row >= 0 && OnHotRow) {
                OnHotRow(row);
            }
            fHotRow = row;
            break;
        }
        case WM_KEYDOWN:
            // A key that the callback handles stops here, so the control does not also act on it,
            // for example by moving the selection.
            if (OnKeyDown && OnKeyDown(static_cast<UINT>(wparam))) {
                return 0;
            }
            break;
        case WM_CONTEXTMENU:
            if (OnContextMenu) {
                POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
                if (at.x == -1 && at.y == -1) {  // from the keyboard: at the selected row
                    // LVM_GETITEMRECT reads from left which part of the row is wanted and then
                    // overwrites the whole rectangle with the answer.
                    RECT r{LVIR_BOUNDS, 0, 0, 0};
                    const auto rows = SelectedRows();
                    if (!rows.empty() && ::SendMessageW(Handle(), LVM_GETITEMRECT, rows.front(),
                                                        reinterpret_cast<LPARAM>(&r))) {
                        // The rectangle is in client coordinates and OnContextMenu takes a screen
                        // point, hence the conversion below. A row from 40 to 60 puts the menu at
                        // height 60, just under it.
                        at = POINT{r.left, r.bottom};
                    } else {
                        at = POINT{0, 0};
                    }
                    ::ClientToScreen(Handle(), &at);
                }
                OnContextMenu(at);
                return 0;
            }
            break;
        default:
            break;
    }
    // Mouse moves are only observed on the way, so they too go on to the control.
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
