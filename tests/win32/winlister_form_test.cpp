// WinLister's window in this process, over real windows: the rows, the grey
// rows of windows that went away, the clipboard texts, the overlay and the
// style dialog.
#include "winlister/form_main.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "common/form_overlay.h"
#include "common/form_window_style.h"
#include "control_test_form.h"
#include "core/window_list_view.h"
#include "dialog_driver.h"
#include "style_dialog_rows.h"
#include "test_window.h"
#include "win32/application.h"
#include "win32/clipboard.h"
#include "win32/form.h"
#include "wine_test_support.h"

namespace {

// A window for the list to show: a visible popup, so its style word has the
// top bit set (Wine adds WS_CLIPSIBLINGS to every top-level window, so the
// word is 0x94000000 there), and a tool window.
class Target : public testsupport::PopupWindow {
public:
    explicit Target(const wchar_t* class_name, RECT at = RECT{120, 140, 420, 340})
        : PopupWindow(class_name, u"一覧の対象", at) {}
};

// Members are built in order, so the target window exists before the constructor body creates the
// form. That is why tests find its row without running the timer first. The fixture owns the style
// dialog and the overlay, and the form gets only their addresses.
struct WinLister {
    ui::Application app{u"WinLister"};
    Target target{L"WinListerTarget"};
    std::unique_ptr<winlister::TFormMain> form;
    common::TFormWindowStyle style_dialog;
    common::TFormDusklet_1 overlay;

    WinLister() {
        form = std::make_unique<winlister::TFormMain>();
        form->SetStyleDialog(&style_dialog);
        form->SetOverlay(&overlay);
        form->Show();
    }
    // The form goes first by hand. Left to member order, the overlay and the style dialog,
    // declared after it, would be destroyed while the form still held pointers to them.
    ~WinLister() { form.reset(); }

    HWND List() const { return form->ListView1.Handle(); }
    int RowCount() const { return static_cast<int>(::SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
    // What the list shows in a cell, asked as any program would ask it.
    std::wstring Cell(int row, int column) const {
        // Zeroed, so a cell for which nothing is written reads as an empty string. Text beyond 299
        // characters is cut.
        wchar_t buffer[300] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 300;
        ::SendMessageW(List(), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    // Finds the first row, from the top, whose class name in column 0 matches exactly, or -1.
    // Check the result before using it as a row number.
    int RowOf(const std::wstring& class_name) const {
        for (int row = 0; row < RowCount(); ++row) {
            if (Cell(row, 0) == class_name) {
                return row;
            }
        }
        return -1;
    }
    // Asks the form's own colour hook instead of reading pixels. 0xFFFFFFFF marks a row without a
    // colour of its own, so it matches neither the black nor the grey the tests expect.
    std::uint32_t TextColorOf(int row) const {
        return form->ListView1.OnRowTextColor(row).value_or(0xFFFFFFFF);
    }
};

TEST(WinListerWindow, ListsTheVisibleWindowsWithTheirStyleWordsAndTheTimeOfTheRefresh) {
    WinLister lister;
    // WS_POPUP (0x80000000) and WS_VISIBLE (0x10000000) must both be set. Other bits may be too:
    // 0x94000000 passes.
    ASSERT_EQ(lister.target.Style() & 0x90000000u, 0x90000000u);
    const int row = lister.RowOf(L"WinListerTarget");
    ASSERT_GE(row, 0);
    EXPECT_EQ(lister.Cell(row, 1), L"一覧の対象");
    wchar_t hex[2][16];
    // Eight upper-case digits padded with zeros, so 0x80 is expected as 00000080.
    std::swprintf(hex[0], 16, L"%08X", lister.target.Style());
    std::swprintf(hex[1], 16, L"%08X", lister.target.ExStyle());
    EXPECT_EQ(lister.Cell(row, 2), hex[0]);
    EXPECT_EQ(lister.Cell(row, 3), hex[1]);
    EXPECT_EQ(lister.TextColorOf(row), 0x000000u);
    // Its own window was not visible yet at the first refresh.
    EXPECT_EQ(lister.RowOf(L"TFormMain"), -1);
    const std::wstring caption = testsupport::WindowText(lister.form->Handle());
    EXPECT_NE(caption, L"FormMain");
    // Only the first four characters are compared, because the second text is made later than the
    // caption and the clock may have moved on between them.
    EXPECT_EQ(std::u16string(caption.begin(), caption.end()).substr(0, 4), winlister::LocalDateTimeText().substr(0, 4));
}

TEST(WinListerWindow, AClosedWindowTurnsGreyBelowTheActiveRowsAndKeepsItsStyles) {
    WinLister lister;
    // Created after the fixture's first refresh, so it takes a timer run to get listed. Calling
    // the handler directly avoids waiting for the timer.
    auto gone = std::make_unique<Target>(L"WinListerGone", RECT{500, 100, 600, 200});
    lister.form->Timer1Timer();
    ASSERT_GE(lister.RowOf(L"WinListerGone"), 0);
    gone.reset();
    lister.form->Timer1Timer();
    const int row = lister.RowOf(L"WinListerGone");
    ASSERT_GE(row, 0);
    EXPECT_EQ(row, lister.RowCount() - 1);
    EXPECT_EQ(lister.TextColorOf(row), 0x808080u);
    EXPECT_EQ(lister.TextColorOf(lister.RowOf(L"WinListerTarget")), 0x000000u);
    // The closed window can no longer be asked for its style, so the live target, made by the same
    // class, supplies the expected word.
    EXPECT_EQ(lister.Cell(row, 2), lister.Cell(lister.RowOf(L"WinListerTarget"), 2));
}

TEST(WinListerWindow, CopyTextsGoToTheClipboard) {
    WinLister lister;
    const int row = lister.RowOf(L"WinListerTarget");
    ASSERT_GE(row, 0);
    // Nothing selected: Ctrl+C empties the clipboard's text.
    ASSERT_TRUE(ui::SetClipboardText(lister.form->Handle(), u"old"));
    ::SetFocus(lister.List());
    ::SendMessageW(lister.List(), WM_KEYDOWN, 'C', 0);  // without Ctrl: nothing
    EXPECT_EQ(ui::ClipboardText(lister.form->Handle()), std::optional<std::u16string>(u"old"));
    lister.form->NCopyClick();
    // An empty text, not a missing one: the optional still holds a value.
    EXPECT_EQ(ui::ClipboardText(lister.form->Handle()), std::optional<std::u16string>(u""));

    lister.form->ListView1.SelectRow(row);
    lister.form->NCopyClick();
    EXPECT_EQ(ui::ClipboardText(lister.form->Handle()), std::optional<std::u16string>(u"WinListerTarget\r\n"));
    lister.form->NCopyAllClick();
    // The style words in unsigned decimal, the top bit set: never negative.
    const std::string words = std::to_string(lister.target.Style()) + "\t" + std::to_string(lister.target.ExStyle());
    // One line for the selected row, with a tab after every field, the last included. A style of
    // 0x94000000 is expected as 2483027968, although the list shows it in hexadecimal.
    EXPECT_EQ(ui::ClipboardText(lister.form->Handle()),
              std::optional<std::u16string>(u"WinListerTarget\t一覧の対象\t" +
                                            std::u16string(words.begin(), words.end()) + u"\t\r\n"));
}

TEST(WinListerWindow, TheOverlayCoversTheHoveredRowsWindowOnlyWhileTheListHasTheFocus) {
    WinLister lister;
    const int row = lister.RowOf(L"WinListerTarget");
    ASSERT_GE(row, 0);
    // LVM_GETITEMRECT reads the wanted part of the row from the left field, then overwrites the
    // whole rectangle with the result.
    RECT item{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(::SendMessageW(lister.List(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item)));
    // Client coordinates of the list, as WM_MOUSEMOVE carries them: 20 pixels into the row, at
    // half its height.
    const LPARAM over_row = MAKELPARAM(item.left + 20, (item.top + item.bottom) / 2);

    ::SetFocus(lister.form->Handle());
    ::SendMessageW(lister.List(), WM_MOUSEMOVE, 0, over_row);
    EXPECT_FALSE(::IsWindowVisible(lister.overlay.Handle()));

    ::SetFocus(lister.List());
    ::SendMessageW(lister.List(), WM_MOUSEMOVE, 0, over_row);
    EXPECT_TRUE(::IsWindowVisible(lister.overlay.Handle()));
    RECT placed{}, target{};
    ::GetWindowRect(lister.overlay.Handle(), &placed);
    ::GetWindowRect(lister.target.Handle(), &target);
    EXPECT_TRUE(::EqualRect(&placed, &target));
    EXPECT_TRUE(::GetWindowLongW(lister.overlay.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The overlay is never listed.
    lister.form->Timer1Timer();
    EXPECT_EQ(lister.RowOf(L"TFormDusklet_1"), -1);
}

TEST(WinListerWindow, DoubleClickOnAStyleColumnOpensTheDialogOnThatWord) {
    WinLister lister;
    const int row = lister.RowOf(L"WinListerTarget");
    ASSERT_GE(row, 0);
    lister.form->ListView1.SelectRow(row);
    RECT item{LVIR_BOUNDS, 0, 0, 0};
    ::SendMessageW(lister.List(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    const int y = (item.top + item.bottom) / 2;
    // Ten pixels into column 2, the style word: with widths of 150 and 250 this gives 410.
    const int style_x = lister.form->ListView1.ColumnWidth(0) + lister.form->ListView1.ColumnWidth(1) + 10;

    std::wstring first_row;
    std::uint32_t shown = 0;
    // Must be in place before the double-click that opens the dialog. The callback copies what it
    // needs into locals while the dialog is open, then presses its cancel button.
    testsupport::DialogDriver driver(common::TFormWindowStyle::kClassName, nullptr, [&](HWND dialog) {
        shown = lister.style_dialog.Value();
        wchar_t buffer[64] = {};
        LVITEMW cell{};
        cell.iSubItem = 1;
        cell.pszText = buffer;
        cell.cchTextMax = 64;
        ::SendMessageW(styletest::ListOf(dialog), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&cell));
        first_row = buffer;
        ::SendMessageW(testsupport::FindDescendant(dialog, L"Button", L"キャンセル"), BM_CLICK, 0, 0);
    });
    ::SetCursorPos(0, 0);
    // The real cursor goes to the same cell as the message's point, so the click means the same
    // whether a handler reads the message or asks for the cursor position.
    POINT at{style_x, y};
    ::ClientToScreen(lister.List(), &at);
    ::SetCursorPos(at.x, at.y);
    ::SendMessageW(lister.List(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(style_x, y));
    // Without a dialog the locals keep their starting values, and the comparisons below would say
    // nothing useful.
    ASSERT_TRUE(driver.Found());
    EXPECT_EQ(shown, lister.target.Style());
    EXPECT_EQ(first_row, L"WS_POPUP");
}

}  // namespace
