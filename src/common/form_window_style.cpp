#include "common/form_window_style.h"

#include <algorithm>
#include <string>

#include "core/hex_text.h"
#include "win32/dpi.h"

namespace common {

namespace {
// The layout at 96 DPI.
constexpr int kClientWidth = 433;
constexpr int kClientHeight = 299;
constexpr int kMargin = 3;
constexpr int kTopStripHeight = 23;
constexpr int kLabelWidth = 81;
constexpr int kHexWidth = 88;
constexpr int kBottomStripHeight = 32;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 26;
constexpr int kBitColumnWidth = 50;
constexpr int kNameColumnWidth = 150;
constexpr int kMinDescriptionWidth = 80;
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 200;

constexpr int kNameColumn = 1;
constexpr int kDescriptionColumn = 2;

int TextHeight(HWND window, HFONT font) {
    HDC dc = ::GetDC(window);
    HGDIOBJ old = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return metrics.tmHeight;
}
}  // namespace

TFormWindowStyle::TFormWindowStyle() { FormCreate(); }

TFormWindowStyle::~TFormWindowStyle() { Destroy(); }

void TFormWindowStyle::FormCreate() {
    // Resizable so that the long descriptions can be read in full.
    CreateForm(kClassName, u"FormWindowStyle", kClientWidth, kClientHeight, kMinWindowWidth, kMinWindowHeight,
               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);

    Panel1.Create(Handle());
    Label1.Create(Panel1.Handle(), u"16進数値");
    EditHex.Create(Panel1.Handle(), u"00000000");

    ListView.Create(Handle());
    ListView.AddColumn(u"bit");
    ListView.AddColumn(u"値", Scale(kNameColumnWidth));
    ListView.AddColumn(u"説明", Scale(kMinDescriptionWidth));
    fColumnDpi = Dpi();

    Panel2.Create(Handle());
    BtnOK.Create(Panel2.Handle(), u"OK");
    BtnCancel.Create(Panel2.Handle(), u"キャンセル");
    BtnOK.OnClick = [this] { BtnOKClick(); };
    BtnCancel.OnClick = [this] { BtnCancelClick(); };

    // The form already carries the system's menu font; hand it to every control.
    ApplyFont();

    fNoEvent = true;
    for (int n = core::kStyleRowCount; n >= 1; --n) {
        // Row 32 - n, captioned n.
        const int row = ListView.AddRow(core::StyleRowCaption(core::kStyleRowCount - n));
        ListView.SetCellText(row, kNameColumn, u"");
        ListView.SetCellText(row, kDescriptionColumn, u"");
        ListView.SetChecked(row, false);
    }
    fNoEvent = false;
    ListView.OnItemChecked = [this](int row) { ListViewItemChecked(row); };
    // The keyboard can check rows from the first moment on.
    ListView.SetItemIndex(0);

    Relayout();
}

void TFormWindowStyle::SetValue(std::uint32_t value) {
    if (value == fValue) {
        return;
    }
    fNoEvent = true;
    fValue = value;
    EditHex.SetText(core::FormatHex8(value));
    for (int n = core::kStyleRowCount - 1; n >= 0; --n) {
        ListView.SetChecked(core::kStyleRowCount - 1 - n, ((value >> n) & 1u) != 0);
    }
    fNoEvent = false;
}

void TFormWindowStyle::SetRowTexts(const core::StyleBitTable& rows) {
    for (int row = 0; row < core::kStyleRowCount; ++row) {
        ListView.SetCellText(row, kNameColumn, rows[static_cast<size_t>(row)].Name);
        ListView.SetCellText(row, kDescriptionColumn, rows[static_cast<size_t>(row)].Description);
    }
}

void TFormWindowStyle::SetWS() { SetRowTexts(core::kWindowStyleRows); }

void TFormWindowStyle::SetWSEX() { SetRowTexts(core::kWindowStyleExRows); }

void TFormWindowStyle::ListViewItemChecked(int /*row*/) {
    if (fNoEvent) {
        return;
    }
    std::uint32_t value = 0;
    for (int row = 0; row < core::kStyleRowCount; ++row) {
        value = (value << 1) | (ListView.Checked(row) ? 1u : 0u);
    }
    SetValue(value);
}

void TFormWindowStyle::BtnOKClick() { fModalResult = ModalResult::Ok; }

void TFormWindowStyle::BtnCancelClick() { fModalResult = ModalResult::Cancel; }

bool TFormWindowStyle::CanClose() {
    // Hidden, never destroyed: the one instance lives as long as the program.
    if (fInModal) {
        fModalResult = ModalResult::Cancel;
    } else {
        Hide();
    }
    return false;
}

void TFormWindowStyle::CenterOver(HWND owner) {
    RECT area{};
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &area);
    } else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
        area = monitor.rcWork;
    }
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    // Keep the title bar on the owner's screen.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
    ::SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TFormWindowStyle::ShowModal(HWND owner) {
    if (fInModal || !Exists()) {
        return false;
    }
    fInModal = true;
    fModalResult = ModalResult::None;
    // Owned by the caller's window, so it stays above it while that is disabled.
    ::SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    CenterOver(owner);
    const bool reenable = owner && ::IsWindowEnabled(owner);
    if (reenable) {
        ::EnableWindow(owner, FALSE);
    }
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());
    ::SetFocus(ListView.Handle());

    MSG msg{};
    while (fModalResult == ModalResult::None && Exists()) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must end too
            }
            fModalResult = ModalResult::Cancel;
            break;
        }
        // Tab moves between the controls; Enter and Escape end nothing here.
        if (!::IsDialogMessageW(Handle(), &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // The owner first, so that it gets the activation back when the dialog hides.
    if (reenable) {
        ::EnableWindow(owner, TRUE);
    }
    if (Exists()) {
        Hide();
    }
    fInModal = false;
    return fModalResult == ModalResult::Ok;
}

void TFormWindowStyle::Layout(int width, int height) {
    const int margin = Scale(kMargin);
    const int top_height = Scale(kTopStripHeight);
    Panel1.SetBounds(margin, margin, std::max(0, width - 2 * margin), top_height);
    const int text_height = std::min(top_height, TextHeight(Label1.Handle(), Font()));
    Label1.SetBounds(0, (top_height - text_height) / 2, Scale(kLabelWidth), text_height);
    EditHex.SetBounds(Scale(kLabelWidth), 0, Scale(kHexWidth), top_height);

    const int bottom_height = Scale(kBottomStripHeight);
    Panel2.SetBounds(0, height - bottom_height, width, bottom_height);
    const int button_width = Scale(kButtonWidth);
    const int button_height = Scale(kButtonHeight);
    const int cancel_x = width - margin - button_width;
    BtnCancel.SetBounds(cancel_x, margin, button_width, button_height);
    BtnOK.SetBounds(cancel_x - 2 * margin - button_width, margin, button_width, button_height);

    const int list_top = top_height + 2 * margin;
    ListView.SetBounds(0, list_top, width, std::max(0, height - bottom_height - list_top));
    if (fColumnDpi != Dpi()) {
        fColumnDpi = Dpi();
        ListView.SetColumnWidth(0, Scale(kBitColumnWidth));
        ListView.SetColumnWidth(kNameColumn, Scale(kNameColumnWidth));
    }
    // The description takes what the other columns leave of the list.
    RECT client{};
    ::GetClientRect(ListView.Handle(), &client);
    const int rest = client.right - ListView.ColumnWidth(0) - ListView.ColumnWidth(kNameColumn);
    ListView.SetColumnWidth(kDescriptionColumn, std::max(Scale(kMinDescriptionWidth), rest));
}

}  // namespace common
