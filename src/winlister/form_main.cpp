/*
 * Builds WinLister's main window and turns timer ticks, typing, clicks and finder results into
 * changes of its list. A refresh goes from the model to the filter to the list view, which asks
 * back for each cell by row number. Two numberings meet here: rows as the filter shows them, and
 * indexes into the model's VList. The filter translates with VListIndex one way and RowOf the
 * other, and a number must not be used in the other's place. The refresh timer stops while
 * WinLister is the active program.
 */
#include "winlister/form_main.h"

#include <algorithm>

#include "common/form_overlay.h"
#include "common/form_window_style.h"
#include "core/text.h"
#include "core/window_list_view.h"
#include "win32/application.h"
#include "win32/clipboard.h"
#include "win32/keyboard.h"
#include "win32/local_time.h"
#include "win32/locale_compare.h"

namespace winlister {

namespace {
// The list's area as designed, below the bar of the finder and the filter.
constexpr int kListWidth = 491;
constexpr int kListHeight = 267;
constexpr int kMargin = 4;
// One margin above and one below the finder, which Layout places kMargin from the top.
constexpr int kBarHeight = common::WindowFinder::kSize + 2 * kMargin;
constexpr int kFilterWidth = 180;
constexpr int kFilterHeight = 23;
constexpr int kFilterLabelWidth = 64;
// Narrower than this, the bar's controls would overlap.
constexpr int kMinClientWidth = 420;
}  // namespace

std::u16string LocalDateTimeText() {
    return ui::FormatLocalTime(ui::LocalTimePart::ShortDate) + u" " + ui::FormatLocalTime(ui::LocalTimePart::Time);
}

TFormMain::TFormMain() : fFilter(ui::FoldCaseForSearch) {
    // The window must exist first: the controls below are created as children of its handle. The
    // least height is three bars, one for the bar itself and two for the list.
    CreateForm(kClassName, u"FormMain", kListWidth, kBarHeight + kListHeight, kMinClientWidth, kBarHeight * 3);
    ui::Application::Instance().SetMainForm(this);

    // In tab order: the finder, the filter box, the list.
    Finder1.Create(Handle(), core::Text(core::TextId::WinListerFinder));
    Finder1.OnFound = [this](HWND window) { Finder1Found(window); };
    LFinder.Create(Handle(), core::Text(core::TextId::WinListerFinderHint));
    LFilter.Create(Handle(), core::Text(core::TextId::WinListerFilter), ui::Label::Align::Right);
    EFilter.Create(Handle());
    EFilter.OnChange = [this] { EFilterChange(); };

    ListView1.Create(Handle());
    for (const auto& column : core::WindowListColumns) {
        ListView1.AddColumn(column.Caption(), Scale(column.Width));
    }
    // Cells are looked up when asked for, so a row the filter or model no longer has gives empty
    // text.
    ListView1.OnGetCellText = [this](int row, int column) {
        const core::TWHItem* item = RowItem(row);
        return item ? core::WindowListCellText(*item, static_cast<std::size_t>(column)) : std::u16string();
    };
    ListView1.OnRowTextColor = [this](int row) -> std::optional<std::uint32_t> {
        const core::TWHItem* item = RowItem(row);
        if (!item) {
            return std::nullopt;
        }
        return core::RowTextColor(*item);
    };
    ListView1.OnHotRow = [this](int row) { ListView1HotRow(row); };
    ListView1.OnDblClick = [this](POINT at) { ListView1DblClick(at); };
    ListView1.OnKeyDown = [this](UINT key) { return ListView1KeyDown(key); };
    ListView1.OnContextMenu = [this](POINT at) { PopupMenu1.Popup(Handle(), at); };

    PopupMenu1.AddItem(
        core::Text(core::TextId::WinListerMenuCopyClassName), [this] { NCopyClick(); },
        core::Text(core::TextId::WinListerMenuCopyClassNameKey));
    PopupMenu1.AddItem(core::Text(core::TextId::WinListerMenuCopyAll), [this] { NCopyAllClick(); });
    PopupMenu1.AddSeparator();
    PopupMenu1.AddItem(core::Text(core::TextId::WinListerMenuStyleDetails), [this] { NWindowStyleClick(); });
    PopupMenu1.AddItem(core::Text(core::TextId::WinListerMenuExStyleDetails), [this] { NWindowStyleExClick(); });
    PopupMenu1.OnPopup = [this] { HideOverlay(); };

    Timer1.OnTimer = [this] { Timer1Timer(); };
    ApplyFont();
    Relayout();
    // Last, since its first refresh already fills the list and sets the caption.
    FormCreate();
}

// Destroyed here, while the members and this class's message handler still exist; once the base
// destructor runs, messages would no longer reach them.
TFormMain::~TFormMain() { Destroy(); }

void TFormMain::SetOverlay(common::TFormDusklet_1* overlay) {
    fOverlay = overlay;
    Finder1.SetOverlay(overlay);
}

// The timer starts enabled, so a window opened behind another program refreshes too;
// WM_ACTIVATEAPP stops it once WinLister becomes active.
void TFormMain::FormCreate() {
    fModel = std::make_unique<core::TWindowListModel>(fSource, &fProcessNames, 0);
    Timer1Timer();
    Timer1.SetEnabled(true);
}

// The order matters: the filter must see the new VList before the row count is taken from it. The
// caption thus shows the time of the last refresh.
void TFormMain::Timer1Timer() {
    fModel->Refresh();
    fFilter.Refresh(fModel->VList());
    ShowRows();
    SetText(LocalDateTimeText());
}

// The item shown in a list row, or null for a negative row, one past the filter's end or an index
// VList no longer has. The pointer leads into the model's list: use it at once and don't keep it
// across a refresh.
const core::TWHItem* TFormMain::RowItem(int row) const {
    if (row < 0) {
        return nullptr;
    }
    const auto index = fFilter.VListIndex(static_cast<std::size_t>(row));
    return index && *index < fModel->VList().Count() ? &fModel->VList().GetWHITems(*index) : nullptr;
}

void TFormMain::ShowRows() {
    ListView1.SetRowCount(static_cast<int>(fFilter.RowCount()));
    // The texts may have changed even when the count has not.
    ListView1.Repaint();
}

// The selection is taken as VList indexes before the filter changes, because row numbers change
// their meaning with it. If the filter showed items 2, 5 and 9 and row 1 was selected, item 5 is
// remembered; when only 5 and 9 remain, it is selected again as row 0. Of several selected rows
// only the first is followed.
void TFormMain::EFilterChange() {
    // The selected window stays selected while the filter lets it through.
    const std::vector<std::size_t> selected = SelectedRows();
    fFilter.SetText(EFilter.Text());
    ShowRows();
    if (!selected.empty()) {
        if (const auto row = fFilter.RowOf(selected.front())) {
            ListView1.SelectRow(static_cast<int>(*row));
            ListView1.EnsureVisible(static_cast<int>(*row));
        }
    }
}

// Selects the window the finder was dropped on, refreshing the list or clearing the filter if that
// is what it takes to show it. Without a window, or when it is still not listed after a refresh,
// nothing is selected.
void TFormMain::Finder1Found(HWND window) {
    if (!window) {
        return;
    }
    const auto handle = reinterpret_cast<core::WindowHandle>(window);
    const auto in_view = [&]() -> std::optional<std::size_t> {
        const auto& list = fModel->VList();
        for (std::size_t i = 0; i < list.Count(); ++i) {
            const core::TWHItem& item = list.GetWHITems(i);
            // Windows that have gone stay in the list, and the system may reuse their handles, so
            // only an active item counts.
            if (item.Handle == handle && item.Active) {
                return i;
            }
        }
        return std::nullopt;
    };
    // A window that came after the last refresh (the list stands still while
    // WinLister is active) is read first.
    std::optional<std::size_t> index = in_view();
    if (!index) {
        Timer1Timer();
        index = in_view();
    }
    if (!index) {
        return;
    }
    std::optional<std::size_t> row = fFilter.RowOf(*index);
    if (!row) {
        // The filter hides it: the user asked for this window, so show all.
        EFilter.SetText(u"");
        // Relies on the emptied box having reached the filter through OnChange and EFilterChange.
        row = fFilter.RowOf(*index);
    }
    if (!row) {
        return;
    }
    ListView1.SelectRow(static_cast<int>(*row));
    ListView1.EnsureVisible(static_cast<int>(*row));
    // Ctrl+C copies its class name at once.
    ::SetFocus(ListView1.Handle());
}

// True means the key was used up here. Ctrl+F goes to the filter box with its text selected, so
// typing replaces it; Escape clears the box only while it has the focus. Alt is ruled out because
// AltGr reports as Ctrl+Alt.
bool TFormMain::ShortcutKey(UINT key) {
    if (key == 'F' && ui::IsKeyDown(VK_CONTROL) && !ui::IsKeyDown(VK_MENU)) {
        ::SetFocus(EFilter.Handle());
        ::SendMessageW(EFilter.Handle(), EM_SETSEL, 0, -1);
        return true;
    }
    if (key == VK_ESCAPE && ::GetFocus() == EFilter.Handle()) {
        EFilter.SetText(u"");
        return true;
    }
    return false;
}

// Returns VList indexes, not row numbers: with items 2, 5 and 9 shown, selecting row 1 gives 5.
// Rows the filter no longer has are dropped.
std::vector<std::size_t> TFormMain::SelectedRows() const {
    std::vector<std::size_t> rows;
    for (int row : ListView1.SelectedRows()) {
        if (const auto index = fFilter.VListIndex(static_cast<std::size_t>(row))) {
            rows.push_back(*index);
        }
    }
    return rows;
}

void TFormMain::NCopyClick() {
    ui::SetClipboardText(Handle(), core::ClassNameCopyText(fModel->VList(), SelectedRows()));
}

// Takes the selected rows, not the whole list; it differs from NCopyClick in the text made for
// each.
void TFormMain::NCopyAllClick() {
    ui::SetClipboardText(Handle(), core::RowCopyText(fModel->VList(), SelectedRows()));
}

void TFormMain::NWindowStyleClick() { ShowStyleDialog(false); }

void TFormMain::NWindowStyleExClick() { ShowStyleDialog(true); }

// Shows the first selected row's style word, or its extended one. Does nothing without a selection
// or before SetStyleDialog was called.
void TFormMain::ShowStyleDialog(bool extended) {
    const auto rows = SelectedRows();
    if (rows.empty() || rows.front() >= fModel->VList().Count() || !fStyleDialog) {
        return;
    }
    HideOverlay();
    const core::TWHItem& item = fModel->VList().GetWHITems(rows.front());
    // The value is handed over before the modal loop starts; item is not used after that, when a
    // refresh could change the list.
    fStyleDialog->SetValue(extended ? item.WSEX : item.WS);
    if (extended) {
        fStyleDialog->SetWSEX();
    } else {
        fStyleDialog->SetWS();
    }
    fStyleDialog->ShowModal(Handle());  // only a look: nothing is written back
}

// The overlay follows the mouse only while the list has the focus and no finder drag is under way;
// otherwise it is left as it is.
void TFormMain::ListView1HotRow(int row) {
    const core::TWHItem* item = RowItem(row);
    if (!fOverlay || ::GetFocus() != ListView1.Handle() || !item || Finder1.Dragging()) {
        return;
    }
    fOverlay->PlaceOver(item->Rect);
}

// The pointer decides only which style word is shown; the window is the first selected one, as for
// the menu items. Other columns do nothing.
void TFormMain::ListView1DblClick(POINT client) {
    // The column under the pointer as the user sees it, scrolled or not.
    const int column = ListView1.HitTest(client).Column;
    if (column == static_cast<int>(core::ColumnStyle)) {
        NWindowStyleClick();
    } else if (column == static_cast<int>(core::ColumnStyleEx)) {
        NWindowStyleExClick();
    }
}

bool TFormMain::ListView1KeyDown(UINT key) {
    if (key == 'C' && ui::IsKeyDown(VK_CONTROL) && !ui::IsKeyDown(VK_MENU)) {
        NCopyClick();
        return true;
    }
    return false;
}

void TFormMain::HideOverlay() {
    if (fOverlay) {
        fOverlay->Hide();
    }
}

// With the timer stopped, rows keep their places while the user selects and copies.
void TFormMain::ApplicationEvents1Activate() {
    ::OutputDebugStringW(L"Active");
    Timer1.SetEnabled(false);
}

void TFormMain::ApplicationEvents1Deactivate() {
    ::OutputDebugStringW(L"Deactive");
    HideOverlay();
    Timer1.SetEnabled(true);
}

// The bar is laid out from the right: filter box, its label, then the finder's hint in what is
// left. Unscaled at the least width of 420, the box starts at 420 - 4 - 180 = 236, its label at
// 236 - 4 - 64 = 168, and the hint ends at 164. The clamps to 0 keep positions and sizes from
// going negative in a smaller window.
void TFormMain::Layout(int width, int height) {
    const int margin = Scale(kMargin);
    const int bar = Scale(kBarHeight);
    const int finder = Scale(common::WindowFinder::kSize);
    Finder1.SetBounds(margin, margin, finder, finder);
    const int filter_width = Scale(kFilterWidth);
    const int filter_height = Scale(kFilterHeight);
    const int filter_left = std::max(width - margin - filter_width, 0);
    EFilter.SetBounds(filter_left, (bar - filter_height) / 2, filter_width, filter_height);
    const int label_width = Scale(kFilterLabelWidth);
    const int label_left = std::max(filter_left - margin - label_width, 0);
    LFilter.SetBounds(label_left, 0, label_width, bar);
    const int finder_label_left = margin + finder + margin;
    LFinder.SetBounds(finder_label_left, 0, std::max(label_left - margin - finder_label_left, 0), bar);
    ListView1.SetBounds(0, bar, width, std::max(height - bar, 0));
}

LRESULT TFormMain::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Sent when activation passes between programs, not between WinLister's own windows, so
    // opening the style dialog does not restart the timer. The base class still gets the message.
    if (message == WM_ACTIVATEAPP) {
        if (wparam) {
            ApplicationEvents1Activate();
        } else {
            ApplicationEvents1Deactivate();
        }
    }
    return Form::HandleMessage(message, wparam, lparam);
}

}  // namespace winlister
