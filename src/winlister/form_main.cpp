#include "winlister/form_main.h"

#include "common/form_overlay.h"
#include "common/form_window_style.h"
#include "core/window_list_view.h"
#include "win32/application.h"
#include "win32/clipboard.h"
#include "win32/keyboard.h"
#include "win32/local_time.h"

namespace winlister {

namespace {
constexpr int kClientWidth = 491;
constexpr int kClientHeight = 267;
}  // namespace

std::u16string LocalDateTimeText() {
    return ui::FormatLocalTime(ui::LocalTimePart::ShortDate) + u" " + ui::FormatLocalTime(ui::LocalTimePart::Time);
}

TFormMain::TFormMain() {
    CreateForm(kClassName, u"FormMain", kClientWidth, kClientHeight);
    ui::Application::Instance().SetMainForm(this);

    ListView1.Create(Handle());
    for (const auto& column : core::WindowListColumns) {
        ListView1.AddColumn(column.Caption, Scale(column.Width));
    }
    ListView1.OnGetCellText = [this](int row, int column) {
        const auto& list = fModel->VList();
        return row >= 0 && static_cast<std::size_t>(row) < list.Count()
                   ? core::WindowListCellText(list.GetWHITems(static_cast<std::size_t>(row)),
                                              static_cast<std::size_t>(column))
                   : std::u16string();
    };
    ListView1.OnRowTextColor = [this](int row) -> std::optional<std::uint32_t> {
        const auto& list = fModel->VList();
        if (row < 0 || static_cast<std::size_t>(row) >= list.Count()) {
            return std::nullopt;
        }
        return core::RowTextColor(list.GetWHITems(static_cast<std::size_t>(row)));
    };
    ListView1.OnHotRow = [this](int row) { ListView1HotRow(row); };
    ListView1.OnDblClick = [this](POINT at) { ListView1DblClick(at); };
    ListView1.OnKeyDown = [this](UINT key) { return ListView1KeyDown(key); };
    ListView1.OnContextMenu = [this](POINT at) { PopupMenu1.Popup(Handle(), at); };

    PopupMenu1.AddItem(u"クラス名のコピー", [this] { NCopyClick(); }, u"Ctrl+C");
    PopupMenu1.AddItem(u"すべてコピー", [this] { NCopyAllClick(); });
    PopupMenu1.AddSeparator();
    PopupMenu1.AddItem(u"スタイル詳細...", [this] { NWindowStyleClick(); });
    PopupMenu1.AddItem(u"EXスタイル詳細...", [this] { NWindowStyleExClick(); });
    PopupMenu1.OnPopup = [this] { HideOverlay(); };

    Timer1.OnTimer = [this] { Timer1Timer(); };
    ApplyFont();
    Relayout();
    FormCreate();
}

TFormMain::~TFormMain() { Destroy(); }

void TFormMain::FormCreate() {
    fModel = std::make_unique<core::TWindowListModel>(fSource, 0);
    Timer1Timer();
    Timer1.SetEnabled(true);
}

void TFormMain::Timer1Timer() {
    fModel->Refresh();
    ListView1.SetRowCount(static_cast<int>(fModel->WindowList().Count()));
    ListView1.Repaint();
    SetText(LocalDateTimeText());
}

std::vector<std::size_t> TFormMain::SelectedRows() const {
    std::vector<std::size_t> rows;
    for (int row : ListView1.SelectedRows()) {
        rows.push_back(static_cast<std::size_t>(row));
    }
    return rows;
}

void TFormMain::NCopyClick() {
    ui::SetClipboardText(Handle(), core::ClassNameCopyText(fModel->VList(), SelectedRows()));
}

void TFormMain::NCopyAllClick() {
    ui::SetClipboardText(Handle(), core::RowCopyText(fModel->VList(), SelectedRows()));
}

void TFormMain::NWindowStyleClick() { ShowStyleDialog(false); }

void TFormMain::NWindowStyleExClick() { ShowStyleDialog(true); }

void TFormMain::ShowStyleDialog(bool extended) {
    const auto rows = SelectedRows();
    if (rows.empty() || rows.front() >= fModel->VList().Count() || !fStyleDialog) {
        return;
    }
    HideOverlay();
    const core::TWHItem& item = fModel->VList().GetWHITems(rows.front());
    fStyleDialog->SetValue(extended ? item.WSEX : item.WS);
    if (extended) {
        fStyleDialog->SetWSEX();
    } else {
        fStyleDialog->SetWS();
    }
    fStyleDialog->ShowModal(Handle());  // only a look: nothing is written back
}

void TFormMain::ListView1HotRow(int row) {
    const auto& list = fModel->VList();
    if (!fOverlay || ::GetFocus() != ListView1.Handle() || row < 0 || static_cast<std::size_t>(row) >= list.Count()) {
        return;
    }
    fOverlay->PlaceOver(list.GetWHITems(static_cast<std::size_t>(row)).Rect);
}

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

void TFormMain::ApplicationEvents1Activate() {
    ::OutputDebugStringW(L"Active");
    Timer1.SetEnabled(false);
}

void TFormMain::ApplicationEvents1Deactivate() {
    ::OutputDebugStringW(L"Deactive");
    HideOverlay();
    Timer1.SetEnabled(true);
}

void TFormMain::Layout(int width, int height) { ListView1.SetBounds(0, 0, width, height); }

LRESULT TFormMain::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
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
