/*
 * Drives a common-controls list view in report mode by sending it window messages. No row, text or
 * check state is cached here; each getter asks the control. A check box is a state image held in
 * the item's state bits, which Checked, SetChecked and OnNotify all read or write through the same
 * mask. A change of those bits comes back from the control as LVN_ITEMCHANGED, and OnNotify turns
 * it into OnItemChecked.
 */
#include "win32/list_view.h"

#include <commctrl.h>

#include <string>

#include "win32/dpi.h"
#include "win32/wide.h"

namespace ui {

namespace {
// The state image of a check box row: 0 none yet, 1 clear, 2 checked.
UINT StateImage(UINT state) { return (state & LVIS_STATEIMAGEMASK) >> 12; }
}  // namespace

void ListView::Create(HWND parent) {
    CreateControl(WC_LISTVIEWW, WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL, WS_EX_CLIENTEDGE, parent);
    // Sent below as both mask and value, so other extended styles keep their setting.
    const DWORD extended = LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
    ::SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
}

int ListView::AddColumn(std::u16string_view caption, int width) {
    HWND header = reinterpret_cast<HWND>(::SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
    // The header's item count is the next free index: with two columns present the new one gets 2.
    // Without a header it is 0.
    const int index = header ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    // The message needs null-terminated text, which a string_view does not promise; the copy
    // supplies it.
    std::u16string text(caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_SUBITEM | LVCF_WIDTH;
    column.pszText = W(text.data());
    column.iSubItem = index;
    // The common controls' own default is a sliver; 50 at 96 DPI is the usual one.
    column.cx = width >= 0 ? width : ScaleForDpi(50, DpiOf(Handle()));
    return static_cast<int>(::SendMessageW(Handle(), LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column)));
}

int ListView::ColumnWidth(int column) const {
    return static_cast<int>(::SendMessageW(Handle(), LVM_GETCOLUMNWIDTH, column, 0));
}

void ListView::SetColumnWidth(int column, int width) {
    ::SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0));
}

int ListView::AddRow(std::u16string_view caption) {
    std::u16string text(caption);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Inserting at the current count appends: with three rows, 0 to 2, the new one becomes row 3.
    item.iItem = RowCount();
    item.pszText = W(text.data());
    return static_cast<int>(::SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

int ListView::RowCount() const { return static_cast<int>(::SendMessageW(Handle(), LVM_GETITEMCOUNT, 0, 0)); }

std::u16string ListView::CellText(int row, int column) const {
    std::u16string text(256, u'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = W(text.data());
        item.cchTextMax = static_cast<int>(text.size());
        const auto n = static_cast<size_t>(
            ::SendMessageW(Handle(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
        // n leaves out the terminating null. In the first buffer of 256, a text of 254 characters
        // is accepted, while n = 255 may mean a cut, so the loop asks again with 512.
        if (n + 1 < text.size()) {
            text.resize(n);
            return text;
        }
        text.resize(text.size() * 2);  // it may have been cut off: ask again with more room
    }
}

void ListView::SetCellText(int row, int column, std::u16string_view text) {
    std::u16string s(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = W(s.data());
    ::SendMessageW(Handle(), LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

bool ListView::Checked(int row) const {
    const auto state = static_cast<UINT>(::SendMessageW(Handle(), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    return StateImage(state) == 2;
}

void ListView::SetChecked(int row, bool checked) {
    LVITEMW item{};
    // The mask limits the change to the check box; focus and selection stay as they are.
    item.stateMask = LVIS_STATEIMAGEMASK;
    // The macro shifts the image number left by 12, so checked is 0x2000, which StateImage turns
    // back into 2.
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    // The control reports the change through LVN_ITEMCHANGED, as for a click.
    ::SendMessageW(Handle(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

int ListView::ItemIndex() const {
    // Starting from -1 makes the search include row 0.
    return static_cast<int>(::SendMessageW(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void ListView::SetItemIndex(int row) {
    LVITEMW item{};
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    ::SendMessageW(Handle(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    ::SendMessageW(Handle(), LVM_ENSUREVISIBLE, row, FALSE);
}

bool ListView::OnNotify(NMHDR* header, LRESULT& result) {
    if (header->code != LVN_ITEMCHANGED) {
        return false;
    }
    result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // An index of -1 stands for a change to all items at once, which names no single row to
    // report.
    if (!(change->uChanged & LVIF_STATE) || change->iItem < 0) {
        return true;
    }
    // Ticking a clear box goes from 0x1000 to 0x2000, images 1 and 2, and is reported. A move of
    // focus or selection alone switches no box from one image to the other, so it is not.
    const UINT before = StateImage(change->uOldState);
    const UINT after = StateImage(change->uNewState);
    // A new row getting its first (clear) box is no check change.
    if (before != 0 && after != 0 && before != after && OnItemChecked) {
        OnItemChecked(change->iItem);
    }
    return true;
}

}  // namespace ui
