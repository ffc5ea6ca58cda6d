/*
 * Edits a 32-bit word as a list of check boxes. FormCreate builds the controls and the rows once,
 * and SetWS or SetWSEX fills in the row texts. fValue holds the word: SetValue writes it out to
 * the hex field and the boxes, while a click runs the other way through ListViewItemChecked, which
 * rebuilds the word from the rows and hands it to SetValue. fNoEvent keeps those two from calling
 * each other in a circle.
 */
#include "common/form_window_style.h"

#include <algorithm>
#include <string>

#include "core/hex_text.h"
#include "core/text.h"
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

// Column numbers follow the order of the AddColumn calls in FormCreate; column 0 is the bit
// caption.
constexpr int kNameColumn = 1;
constexpr int kDescriptionColumn = 2;

int TextHeight(HWND window, HFONT font) {
    const ui::WindowDc dc(window);
    // GetTextMetricsW measures whatever font is selected, so the label's font has to go into the
    // DC first; a null font falls back to a stock one.
    const ui::SelectedObject selected(dc.Get(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.Get(), &metrics);
    return metrics.tmHeight;
}
}  // namespace

TFormWindowStyle::TFormWindowStyle() { FormCreate(); }

TFormWindowStyle::~TFormWindowStyle() { Destroy(); }

void TFormWindowStyle::FormCreate() {
    // Resizable so that the long descriptions can be read in full.
    CreateForm(kClassName, core::Text(core::TextId::StyleEditorCaption), kClientWidth, kClientHeight, kMinWindowWidth,
               kMinWindowHeight, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);

    Panel1.Create(Handle());
    Label1.Create(Panel1.Handle(), core::Text(core::TextId::StyleEditorHexValue));
    EditHex.Create(Panel1.Handle(), u"00000000");

    ListView.Create(Handle());
    ListView.AddColumn(core::Text(core::TextId::StyleEditorColumnBit));
    ListView.AddColumn(core::Text(core::TextId::StyleEditorColumnName), Scale(kNameColumnWidth));
    ListView.AddColumn(core::Text(core::TextId::StyleEditorColumnDescription), Scale(kMinDescriptionWidth));
    // Matches the widths just set, so Layout leaves them alone until the DPI changes.
    fColumnDpi = Dpi();

    Panel2.Create(Handle());
    BtnOK.Create(Panel2.Handle(), core::Text(core::TextId::StyleEditorOk));
    BtnCancel.Create(Panel2.Handle(), core::Text(core::TextId::StyleEditorCancel));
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
    SetActiveControl(&ListView);

    Relayout();
}

void TFormWindowStyle::SetValue(std::uint32_t value) {
    // Holds for the first call too: fValue starts at 0, and FormCreate leaves the field at
    // 00000000 and the rows unchecked.
    if (value == fValue) {
        return;
    }
    // Each SetChecked may report a change; without the flag, ListViewItemChecked would read a
    // half-updated list and overwrite the new value.
    fNoEvent = true;
    fValue = value;
    EditHex.SetText(core::FormatHex8(value));
    for (int n = core::kStyleRowCount - 1; n >= 0; --n) {
        // The highest bit is at the top: with 32 rows, 0x80000000 checks row 0 and 0x00000001
        // checks row 31.
        ListView.SetChecked(core::kStyleRowCount - 1 - n, ((value >> n) & 1u) != 0);
    }
    fNoEvent = false;
}

void TFormWindowStyle::SetRowTexts(const core::StyleBitTable& rows) {
    for (int row = 0; row < core::kStyleRowCount; ++row) {
        ListView.SetCellText(row, kNameColumn, rows[static_cast<size_t>(row)].Name);
        ListView.SetCellText(row, kDescriptionColumn, rows[static_cast<size_t>(row)].Description());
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
        // The first row read is shifted furthest and ends as bit 31, the reverse of SetValue's
        // mapping: rows 0 and 31 checked give 0x80000001.
        value = (value << 1) | (ListView.Checked(row) ? 1u : 0u);
    }
    SetValue(value);
}

void TFormWindowStyle::BtnOKClick() { SetModalResult(ui::ModalResult::Ok); }

// Cancelling does not restore fValue, which already follows every click; the caller has to go by
// ShowModal's result.
void TFormWindowStyle::BtnCancelClick() { SetModalResult(ui::ModalResult::Cancel); }

bool TFormWindowStyle::CanClose() {
    // Hidden, never destroyed: the one instance lives as long as the program.
    Hide();
    return false;
}

bool TFormWindowStyle::ShowModal(HWND owner) { return Form::ShowModal(owner) == ui::ModalResult::Ok; }

void TFormWindowStyle::Layout(int width, int height) {
    const int margin = Scale(kMargin);
    const int top_height = Scale(kTopStripHeight);
    Panel1.SetBounds(margin, margin, std::max(0, width - 2 * margin), top_height);
    // Capped at the strip's height so that the centring offset below cannot go negative.
    const int text_height = std::min(top_height, TextHeight(Label1.Handle(), Font()));
    Label1.SetBounds(0, (top_height - text_height) / 2, Scale(kLabelWidth), text_height);
    EditHex.SetBounds(Scale(kLabelWidth), 0, Scale(kHexWidth), top_height);

    const int bottom_height = Scale(kBottomStripHeight);
    Panel2.SetBounds(0, height - bottom_height, width, bottom_height);
    const int button_width = Scale(kButtonWidth);
    const int button_height = Scale(kButtonHeight);
    // Placed from the right edge: at 96 DPI and a width of 433, Cancel starts at 330 and OK at
    // 224.
    const int cancel_x = width - margin - button_width;
    BtnCancel.SetBounds(cancel_x, margin, button_width, button_height);
    BtnOK.SetBounds(cancel_x - 2 * margin - button_width, margin, button_width, button_height);

    const int list_top = top_height + 2 * margin;
    ListView.SetBounds(0, list_top, width, std::max(0, height - bottom_height - list_top));
    // Only a DPI change resets these two, so widths the user has dragged survive a resize.
    if (fColumnDpi != Dpi()) {
        fColumnDpi = Dpi();
        ListView.SetColumnWidth(0, Scale(kBitColumnWidth));
        ListView.SetColumnWidth(kNameColumn, Scale(kNameColumnWidth));
    }
    // The description takes what the other columns leave of the list.
    RECT client{};
    ::GetClientRect(ListView.Handle(), &client);
    // May be negative in a narrow list; the minimum below then applies. A client width of 433 at
    // 96 DPI leaves 433 - 50 - 150 = 233.
    const int rest = client.right - ListView.ColumnWidth(0) - ListView.ColumnWidth(kNameColumn);
    ListView.SetColumnWidth(kDescriptionColumn, std::max(Scale(kMinDescriptionWidth), rest));
}

}  // namespace common
