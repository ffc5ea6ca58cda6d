// The style bit dialog as a user meets it: the rows, the check boxes, the hex
// field and the buttons, found by their window classes. The modal runs are
// driven from a helper thread while the test's thread sits in the dialog.
#include "common/form_window_style.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control_test_form.h"
#include "dialog_driver.h"
#include "style_dialog_rows.h"
#include "wine_test_support.h"

namespace {

using common::TFormWindowStyle;
using controltest::Page;
using styletest::ClickCheckBox;
using styletest::ListOf;

HWND HexFieldOf(HWND dialog) { return testsupport::FindDescendant(dialog, L"Edit"); }
HWND ButtonOf(HWND dialog, const std::wstring& caption) { return testsupport::FindDescendant(dialog, L"Button", caption); }

// The row travels in wParam and the column in iSubItem. The buffer starts zeroed, so a cell
// without text comes back as an empty string; longer texts are cut at 255 characters.
std::wstring CellText(HWND list, int row, int column) {
    wchar_t buffer[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = 256;
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

bool RowChecked(HWND list, int row) {
    const auto state = static_cast<UINT>(::SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    // A list view with check boxes keeps the tick as a state image: 1 is the empty box and 2 the
    // ticked one.
    return (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

std::vector<int> CheckedRows(HWND list) {
    std::vector<int> rows;
    // Goes from the top down, so the result is in ascending order and expected lists must be
    // written that way too.
    for (int row = 0; row < 32; ++row) {
        if (RowChecked(list, row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

struct Dialog {
    // Declared before the form, so the page is created first and destroyed last; its window serves
    // as the owner in the modal tests.
    Page page;
    TFormWindowStyle form;
    HWND Handle() const { return form.Handle(); }
    HWND List() const { return ListOf(form.Handle()); }
    std::wstring Hex() const { return testsupport::WindowText(HexFieldOf(form.Handle())); }
};

// SendMessage returns only once the click has been handled, even when a helper thread calls it for
// a dialog that belongs to the test's thread.
void Press(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }

TEST(FormWindowStyle, HasThirtyTwoEmptyRowsCaptionedFromTheTopBitDown) {
    Dialog dlg;
    EXPECT_EQ(testsupport::WindowText(dlg.Handle()), L"FormWindowStyle");
    EXPECT_FALSE(::IsWindowVisible(dlg.Handle()));
    HWND list = dlg.List();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 32);
    for (int row = 0; row < 32; ++row) {
        // Captions count from 1, bits from 0: row 0 reads "32" and stands for bit 31, row 31 reads
        // "1" and stands for bit 0.
        EXPECT_EQ(CellText(list, row, 0), std::to_wstring(32 - row)) << row;
        EXPECT_EQ(CellText(list, row, 1), L"") << row;
        EXPECT_EQ(CellText(list, row, 2), L"") << row;
    }
    EXPECT_TRUE(CheckedRows(list).empty());
    EXPECT_EQ(dlg.form.Value(), 0u);
    EXPECT_EQ(dlg.Hex(), L"00000000");
    EXPECT_EQ(testsupport::WindowText(testsupport::FindDescendant(dlg.Handle(), L"Static")), L"16進数値");
    ASSERT_NE(ButtonOf(dlg.Handle(), L"OK"), nullptr);
    ASSERT_NE(ButtonOf(dlg.Handle(), L"キャンセル"), nullptr);
}

TEST(FormWindowStyle, SetWSAndSetWSEXOverwriteTheTextsAndNothingElse) {
    Dialog dlg;
    HWND list = dlg.List();
    // Set before the texts are filled in, so the end of the test can show that neither table
    // touched it. The bits are 28 and 22, which sit in rows 31 - 28 = 3 and 31 - 22 = 9.
    dlg.form.SetValue(0x10400000);
    dlg.form.SetWS();
    EXPECT_EQ(CellText(list, 0, 1), L"WS_POPUP");
    EXPECT_EQ(CellText(list, 0, 2), L"ポップアップ ウィンドウ");
    EXPECT_EQ(CellText(list, 9, 1), L"WS_DLGFRAME");
    EXPECT_EQ(CellText(list, 15, 1), L"WS_MAXIMIZEBOX");
    // A bit without a name in the table keeps a blank row instead of being left out, so rows and
    // bits stay in step.
    EXPECT_EQ(CellText(list, 16, 1), L"");
    EXPECT_EQ(CellText(list, 31, 2), L"コントロール用スタイル領域");

    dlg.form.SetWSEX();
    EXPECT_EQ(CellText(list, 0, 1), L"");  // nothing of the other table survives
    EXPECT_EQ(CellText(list, 0, 2), L"");
    EXPECT_EQ(CellText(list, 4, 1), L"  WS_EX_NOACTIVATE");
    EXPECT_EQ(CellText(list, 15, 2), L"ユーザーが［Tab］キーを使って子ウィンドウ間を移動できる");
    EXPECT_EQ(CellText(list, 30, 2), L"");
    EXPECT_EQ(CellText(list, 31, 1), L"  WS_EX_DLGMODALFRAME");
    // The bit number in the first column belongs to the row and not to either table, so it stays.
    EXPECT_EQ(CellText(list, 31, 0), L"1");

    EXPECT_EQ(dlg.form.Value(), 0x10400000u);
    EXPECT_EQ(CheckedRows(list), (std::vector<int>{3, 9}));
    EXPECT_EQ(dlg.Hex(), L"10400000");
}

TEST(FormWindowStyle, WritingValueChecksExactlyItsBitsAndShowsItInHex) {
    Dialog dlg;
    HWND list = dlg.List();
    dlg.form.SetWS();
    dlg.form.SetValue(0x80000000);
    EXPECT_EQ(CheckedRows(list), (std::vector<int>{0}));
    EXPECT_EQ(dlg.Hex(), L"80000000");
    // Moves from the highest bit to the lowest, so a box left ticked from the value before would
    // show up in the list.
    dlg.form.SetValue(0x00000001);
    EXPECT_EQ(CheckedRows(list), (std::vector<int>{31}));
    EXPECT_EQ(dlg.Hex(), L"00000001");
    dlg.form.SetValue(0x10400000);
    ASSERT_EQ(CheckedRows(list), (std::vector<int>{3, 9}));
    EXPECT_EQ(CellText(list, 3, 0), L"29");
    EXPECT_EQ(CellText(list, 3, 1), L"WS_VISIBLE");
    EXPECT_EQ(CellText(list, 9, 0), L"23");
    EXPECT_EQ(CellText(list, 9, 1), L"WS_DLGFRAME");
    EXPECT_EQ(dlg.Hex(), L"10400000");
    dlg.form.SetValue(0xFFFFFFFF);
    EXPECT_EQ(CheckedRows(list).size(), 32u);
    EXPECT_EQ(dlg.Hex(), L"FFFFFFFF");
    EXPECT_EQ(dlg.form.Value(), 0xFFFFFFFFu);
}

TEST(FormWindowStyle, WritingTheSameValueLeavesTheHexFieldAlone) {
    Dialog dlg;
    dlg.form.SetValue(0x00CF0000);
    ::SetWindowTextW(HexFieldOf(dlg.Handle()), L"12");
    dlg.form.SetValue(0x00CF0000);
    EXPECT_EQ(dlg.Hex(), L"12");
    // Text put in the hex field is not read back: the value comes from the boxes alone.
    EXPECT_EQ(dlg.form.Value(), 0x00CF0000u);
    // One differing bit is enough to refresh the field, and the planted text is gone.
    dlg.form.SetValue(0x00CF0001);
    EXPECT_EQ(dlg.Hex(), L"00CF0001");
}

TEST(FormWindowStyle, ClickingABoxChangesValueAndHexAtOnce) {
    Dialog dlg;
    dlg.form.SetWSEX();
    dlg.form.Show();
    HWND list = dlg.List();
    // The last row is bit 0, so it adds 0x00000001. Each click flips only its own bit and leaves
    // the others: row 0 then gives 0x80000001, and a second click on row 31 takes the lowest bit
    // away again.
    ASSERT_TRUE(ClickCheckBox(list, 31));
    EXPECT_EQ(dlg.form.Value(), 0x00000001u);
    EXPECT_EQ(dlg.Hex(), L"00000001");
    ASSERT_TRUE(ClickCheckBox(list, 0));  // a blank row is a bit like any other
    EXPECT_EQ(dlg.form.Value(), 0x80000001u);
    EXPECT_EQ(dlg.Hex(), L"80000001");
    EXPECT_EQ(CheckedRows(list), (std::vector<int>{0, 31}));
    ASSERT_TRUE(ClickCheckBox(list, 31));
    EXPECT_EQ(dlg.form.Value(), 0x80000000u);
    EXPECT_EQ(dlg.Hex(), L"80000000");
}

TEST(FormWindowStyle, SpaceOnTheFocusedRowTogglesItsBit) {
    Dialog dlg;
    dlg.form.Show();
    HWND list = dlg.List();
    LVITEMW item{};
    // The space key acts on the row that has the focus, so row 3 gets it first. The mask names the
    // states to change, and anything outside it is left as it was.
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    ::SendMessageW(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&item));
    controltest::PressKey(list, VK_SPACE);
    // Row 3 is bit 31 - 3 = 28.
    EXPECT_EQ(dlg.form.Value(), 0x10000000u);
    EXPECT_EQ(dlg.Hex(), L"10000000");
    EXPECT_EQ(CheckedRows(list), (std::vector<int>{3}));
    controltest::PressKey(list, VK_SPACE);
    EXPECT_EQ(dlg.form.Value(), 0u);
    EXPECT_EQ(dlg.Hex(), L"00000000");
}

TEST(FormWindowStyle, OkReturnsTrueWithTheCheckedValueNotTheTypedText) {
    Dialog dlg;
    dlg.form.SetWS();
    dlg.form.SetValue(0x10000000);
    // Set on the helper thread and read on the test's thread, hence atomic.
    std::atomic<bool> owner_disabled{false};
    std::atomic<bool> clicked{false};
    // Has to exist before ShowModal, which does not return until something closes the dialog.
    testsupport::DialogDriver driver(L"TFormWindowStyle", nullptr, [&](HWND dialog) {
        owner_disabled = !::IsWindowEnabled(dlg.page.form.Handle());
        clicked = ClickCheckBox(ListOf(dialog), 31);
        ::SendMessageW(HexFieldOf(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"12"));
        Press(ButtonOf(dialog, L"OK"));
    });
    // The value starts at 0x10000000, the tick on row 31 adds 0x00000001, and the "12" typed into
    // the hex field counts for nothing, so 0x10000001 comes out.
    const bool ok = dlg.form.ShowModal(dlg.page.form.Handle());
    // Checked before the flags: if the driver never met the dialog, they would only hold their
    // starting values.
    ASSERT_TRUE(driver.Found());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(owner_disabled);
    // The owner must come back to life once the dialog is done, or the user could not go on
    // working in it.
    EXPECT_TRUE(::IsWindowEnabled(dlg.page.form.Handle()));
    EXPECT_FALSE(::IsWindowVisible(dlg.Handle()));
    EXPECT_EQ(dlg.form.Value(), 0x10000001u);
}

TEST(FormWindowStyle, CancelReturnsFalseButTheBoxChangeStaysInValue) {
    Dialog dlg;
    std::atomic<bool> clicked{false};
    testsupport::DialogDriver driver(L"TFormWindowStyle", nullptr, [&](HWND dialog) {
        clicked = ClickCheckBox(ListOf(dialog), 0);
        Press(ButtonOf(dialog, L"キャンセル"));
    });
    // Only the return value tells the two endings apart. The tick on row 0 has already gone into
    // the value, so a caller that wants the old value back after a cancel must have kept it.
    EXPECT_FALSE(dlg.form.ShowModal(dlg.page.form.Handle()));
    ASSERT_TRUE(driver.Found());
    EXPECT_TRUE(clicked);
    EXPECT_EQ(dlg.form.Value(), 0x80000000u);
    EXPECT_TRUE(::IsWindowEnabled(dlg.page.form.Handle()));
    EXPECT_FALSE(::IsWindowVisible(dlg.Handle()));
}

TEST(FormWindowStyle, TheCloseBoxCancelsAndKeepsTheDialogForTheNextUse) {
    Dialog dlg;
    dlg.form.SetValue(0x00000100);
    // Needs no atomic: the helper writes it before it presses OK, and the test reads it only after
    // that press has let ShowModal return.
    std::wstring typed_text_seen;
    {
        testsupport::DialogDriver driver(L"TFormWindowStyle", nullptr, [&](HWND dialog) {
            ::SendMessageW(HexFieldOf(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"12"));
            ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        EXPECT_FALSE(dlg.form.ShowModal(dlg.page.form.Handle()));
        ASSERT_TRUE(driver.Found());
    }
    // Closing only hides the window. It must not be destroyed, since the same form is shown again
    // below.
    ASSERT_TRUE(::IsWindow(dlg.Handle()));
    EXPECT_FALSE(::IsWindowVisible(dlg.Handle()));
    // The same value again refreshes nothing: the typed text is still there.
    dlg.form.SetValue(0x00000100);
    testsupport::DialogDriver driver(L"TFormWindowStyle", nullptr, [&](HWND dialog) {
        typed_text_seen = testsupport::WindowText(HexFieldOf(dialog));
        Press(ButtonOf(dialog, L"OK"));
    });
    // The second run finds the "12" typed in the first, because neither closing nor writing the
    // same value refreshed the field.
    EXPECT_TRUE(dlg.form.ShowModal(dlg.page.form.Handle()));
    ASSERT_TRUE(driver.Found());
    EXPECT_EQ(typed_text_seen, L"12");
    EXPECT_EQ(dlg.form.Value(), 0x00000100u);
}

TEST(FormWindowStyle, EnterAndEscapeDoNotCloseTheDialog) {
    Dialog dlg;
    std::atomic<bool> visible_after_keys{false};
    std::atomic<bool> keys_handled{false};
    testsupport::DialogDriver driver(L"TFormWindowStyle", nullptr, [&](HWND dialog) {
        HWND field = HexFieldOf(dialog);
        ::SendMessageW(field, EM_SETSEL, 0, 0);
        for (HWND target : {ListOf(dialog), field}) {
            for (UINT key : {VK_RETURN, VK_ESCAPE}) {
                ::PostMessageW(target, WM_KEYDOWN, key, 1);
                ::PostMessageW(target, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
            }
        }
        // Posted after the keys to the same thread: once the field shows this
        // selection, the keys have been handled.
        ::PostMessageW(field, EM_SETSEL, 1, 2);
        keys_handled = testsupport::WaitUntil(
            [&] {
                DWORD start = 0;
                DWORD end = 0;
                DWORD_PTR ignored = 0;
                // With a timeout: a dialog that has ended answers nothing.
                ::SendMessageTimeoutW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                      reinterpret_cast<LPARAM>(&end), SMTO_NORMAL, 1000, &ignored);
                return start == 1 && end == 2;
            },
            std::chrono::seconds(30));
        visible_after_keys = ::IsWindowVisible(dialog) != FALSE;
        if (visible_after_keys) {
            Press(ButtonOf(dialog, L"キャンセル"));
        }
    });
    EXPECT_FALSE(dlg.form.ShowModal(dlg.page.form.Handle()));
    ASSERT_TRUE(driver.Found());
    EXPECT_TRUE(keys_handled) << "the dialog did not get as far as a message posted after the keys";
    EXPECT_TRUE(visible_after_keys);
}

}  // namespace
