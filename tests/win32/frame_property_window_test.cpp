// The window rule page driven through its real controls: the mask fields as
// they react to each key, the lock, the style dialog and the reset.
#include "sombrix/frame_property_window.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "common/form_window_style.h"
#include "control_test_form.h"
#include "dialog_driver.h"
#include "style_dialog_rows.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"

namespace {

using controltest::PressKey;
using controltest::TypeText;

// A rule page whose masks and class name equal the saved R_ values that BtnReset goes back to, so
// a test only changes what it is about. It starts locked.
struct RulePage : controltest::Page {
    common::TFormWindowStyle style_dialog;
    sombrix::TFrameProperty_Window frame{Parent(), style_dialog};
    int changes = 0;

    RulePage() {
        frame.FillParent();
        frame.SetWStyle(0x10400000);
        frame.SetWStyleEx(0);
        frame.SetWClassName(u"DV2ControlHost\r\n");
        frame.R_WStyle = 0x10400000;
        frame.R_WStyleEx = 0;
        frame.R_ClassName = u"DV2ControlHost";
        // Hooked up last, so nothing the setters above may report is counted in changes.
        frame.OnChanged = [this] { ++changes; };
    }
    // BM_CLICK is sent, not posted, so the button's handler has run by the time this returns and
    // the caller can check the result on its next line.
    void Press(ui::Window& button) { ::SendMessageW(button.Handle(), BM_CLICK, 0, 0); }
};

TEST(RulePage, MasksWrittenByCodeShowAsEightUpperCaseDigitsAndReportNothing) {
    RulePage page;
    // Six digits, so two zeros must be put in front. The other mask has its top bit set and
    // already fills all eight.
    page.frame.SetWStyle(0xABCDEF);
    page.frame.SetWStyleEx(0x90000000);
    EXPECT_EQ(page.frame.EWStyle.Text(), u"00ABCDEF");
    EXPECT_EQ(page.frame.EWStyleEx.Text(), u"90000000");
    EXPECT_EQ(page.frame.WStyle(), 0xABCDEFu);
    EXPECT_EQ(page.changes, 0);
}

TEST(RulePage, TheLockDisablesTheMaskFieldsAndTheirButtonsButNotResetOrTheNames) {
    RulePage page;
    // Reads the four states anew on each call, in the order style field, extended field, style
    // button, extended button. One vector comparison then shows that they change together.
    const auto unlocked = [&] {
        return std::vector<bool>{page.frame.EWStyle.Enabled(), page.frame.EWStyleEx.Enabled(),
                                 page.frame.BtnWStyle.Enabled(), page.frame.BtnWStyleEx.Enabled()};
    };
    EXPECT_TRUE(page.frame.CBLock.Checked());
    EXPECT_EQ(unlocked(), std::vector<bool>(4, false));
    EXPECT_TRUE(page.frame.BtnReset.Enabled());
    EXPECT_TRUE(page.frame.MemoClassName.Enabled());

    page.Press(page.frame.CBLock);
    EXPECT_EQ(unlocked(), std::vector<bool>(4, true));
    page.Press(page.frame.CBLock);
    EXPECT_EQ(unlocked(), std::vector<bool>(4, false));

    // Locked, reset still puts the masks back.
    page.frame.SetWStyle(1);
    // Both masks now differ from their reset values, so the texts below can only come from the
    // reset.
    page.frame.SetWStyleEx(2);
    page.Press(page.frame.BtnReset);
    EXPECT_EQ(page.frame.EWStyle.Text(), u"10400000");
    EXPECT_EQ(page.frame.EWStyleEx.Text(), u"00000000");
}

// One edit of the style field. The parts that are 0 or nullptr are skipped, so each row does a
// single thing to the field.
struct HexCase {
    const char* name;
    std::uint32_t start;
    // What the user does to the field: select all first, where to put the
    // caret (-1: keep the selection), then keys or characters or a paste.
    int caret;
    // A virtual key for keys that make no character, such as VK_DELETE; 0 for none. Backspace is
    // given in typed as \b.
    UINT key;
    const char16_t* typed;
    const char16_t* pasted;
    // The value read back and the text shown are checked apart, since the field could show one
    // thing and return another.
    std::uint32_t mask;
    const char16_t* shown;
    friend void PrintTo(const HexCase& c, std::ostream* os) { *os << c.name; }
};

class RulePageHexField : public ::testing::TestWithParam<HexCase> {};

TEST_P(RulePageHexField, EveryChangeLeavesEightDigitsAndReportsNothing) {
    const HexCase& c = GetParam();
    RulePage page;
    // The page starts locked with the field disabled, so it is unlocked before anything is typed.
    page.Press(page.frame.CBLock);
    page.frame.SetWStyle(c.start);
    HWND field = page.frame.EWStyle.Handle();
    ::SetFocus(field);
    ::SendMessageW(field, EM_SETSEL, 0, -1);
    // Moving the caret drops the selection of the whole text, so what follows is inserted. With -1
    // the selection stays and what follows replaces all eight digits.
    if (c.caret >= 0) {
        page.frame.EWStyle.SetSelStart(c.caret);
    }
    if (c.key) {
        PressKey(field, c.key);
    }
    if (c.typed) {
        TypeText(field, c.typed);
    }
    // EM_REPLACESEL puts the text in at once without a WM_CHAR for each character, as a paste
    // does. Filtering typed characters alone would not catch it.
    if (c.pasted) {
        ::SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(c.pasted));
    }
    EXPECT_EQ(page.frame.WStyle(), c.mask);
    EXPECT_EQ(page.frame.EWStyle.Text(), c.shown);
    EXPECT_EQ(page.changes, 0);
}

// The edited text is stripped of anything but hex digits, cut to its first eight and filled with
// zeros on the left. Backspace at the end of FFFFFFFF leaves seven digits, shown as 0FFFFFFF. A 1
// at the front makes nine and the last F falls off, giving 1FFFFFFF. The paste 0x10400000 loses
// only its x, so 010400000 is cut to 01040000.
INSTANTIATE_TEST_SUITE_P(
    Cases, RulePageHexField,
    ::testing::Values(
        HexCase{"cleared", 0xFFFFFFFF, -1, VK_DELETE, nullptr, nullptr, 0, u"00000000"},
        HexCase{"last digit deleted", 0xFFFFFFFF, 8, 0, u"\b", nullptr, 0x0FFFFFFF, u"0FFFFFFF"},
        HexCase{"ninth digit at the end", 0xFFFFFFFF, 8, 0, u"1", nullptr, 0xFFFFFFFF, u"FFFFFFFF"},
        HexCase{"digit at the front", 0xFFFFFFFF, 0, 0, u"1", nullptr, 0x1FFFFFFF, u"1FFFFFFF"},
        HexCase{"letter g", 0x12345678, 4, 0, u"g", nullptr, 0x12345678, u"12345678"},
        HexCase{"space", 0x12345678, 4, 0, u" ", nullptr, 0x12345678, u"12345678"},
        HexCase{"full-width digit", 0x12345678, 4, 0, u"\uFF11", nullptr, 0x12345678, u"12345678"},
        HexCase{"lower-case paste", 0x12345678, -1, 0, nullptr, u"ff", 0xFF, u"000000FF"},
        HexCase{"0x prefix paste", 0, -1, 0, nullptr, u"0x10400000", 0x01040000, u"01040000"}));

// Typing 9 at position 3 makes 123945678, which is cut to 12394567. The caret must end at 4 even
// though the last digit was dropped, or the next key would land in the wrong place.
TEST(RulePage, TheCaretStaysBehindTheDigitJustTyped) {
    RulePage page;
    page.Press(page.frame.CBLock);
    page.frame.SetWStyle(0x12345678);
    page.frame.EWStyle.SetSelStart(3);
    TypeText(page.frame.EWStyle.Handle(), u"9");
    EXPECT_EQ(page.frame.EWStyle.Text(), u"12394567");
    EXPECT_EQ(page.frame.EWStyle.SelStart(), 4);
}

TEST(RulePage, ClassNamesReadBackSortedWithoutCaseRepeatsWhileTheFieldKeepsTheUsersText) {
    RulePage page;
    const std::u16string typed = u"b\r\nA\r\na\r\n\r\nc";
    page.frame.MemoClassName.SetText(typed);
    // The empty line counts as a name and sorts first, hence the leading line break. The a is
    // dropped as a repeat of the earlier A, and each name left ends with its own line break.
    EXPECT_EQ(page.frame.WClassName(), u"\r\nA\r\nb\r\nc\r\n");
    // Reading the names must not write the sorted list back, or the text would change under the
    // user's hands.
    EXPECT_EQ(page.frame.MemoClassName.Text(), typed);
}

TEST(RulePage, EditingTheNamesIsReportedAndResetOnlyWhenItChangesTheNames) {
    RulePage page;
    TypeText(page.frame.MemoClassName.Handle(), u"X");
    EXPECT_EQ(page.changes, 1);

    page.changes = 0;
    page.frame.SetWClassName(u"DV2ControlHost");
    page.changes = 0;
    // Gives the reset a mask to restore, which shows that putting a mask back is not reported by
    // itself.
    page.frame.SetWStyle(0xFF);
    page.Press(page.frame.BtnReset);  // the names already equal the reset text
    EXPECT_EQ(page.frame.WStyle(), 0x10400000u);
    EXPECT_EQ(page.changes, 0);

    page.frame.SetWClassName(u"Other");
    // Setting the names from code may have been counted, so the count starts again and holds the
    // reset's report alone.
    page.changes = 0;
    page.Press(page.frame.BtnReset);
    EXPECT_EQ(page.frame.MemoClassName.Text(), u"DV2ControlHost");
    EXPECT_EQ(page.changes, 1);
}

TEST(RulePage, EditingTheProgramsIsReportedAndTheyReadBackSorted) {
    RulePage page;
    TypeText(page.frame.MemoPrograms.Handle(), u"b.exe");
    EXPECT_EQ(page.changes, 5);
    page.frame.MemoPrograms.SetText(u"b.exe\r\nA.exe\r\na.EXE");
    EXPECT_EQ(page.frame.WPrograms(), u"A.exe\r\nb.exe\r\n");
    // The class names are another list.
    EXPECT_EQ(page.frame.WClassName(), u"DV2ControlHost\r\n");
}

// As the settings window loads and applies a rule, and gives each page the
// defaults of its own rule to reset to.
TEST(RulePage, AWholeRuleShowsInTheFieldsReadsBackSortedAndResetsToItsRulesDefaults) {
    RulePage page;
    page.frame.SetResetValues(core::DefaultRuleValues(core::WindowRule::Exclude));
    page.frame.SetValues({0x00CF0000, 0x80, u"b\r\nA", u"Tool.exe\r\ngame.exe\r\nGAME.EXE"});
    EXPECT_EQ(page.frame.EWStyle.Text(), u"00CF0000");
    EXPECT_EQ(page.frame.EWStyleEx.Text(), u"00000080");
    EXPECT_EQ(page.frame.MemoClassName.Text(), u"b\r\nA");
    EXPECT_EQ(page.frame.MemoPrograms.Text(), u"Tool.exe\r\ngame.exe\r\nGAME.EXE");
    EXPECT_EQ(page.frame.Values(),
              (core::WindowRuleValues{0x00CF0000, 0x80, u"A\r\nb\r\n", u"game.exe\r\nTool.exe\r\n"}));

    page.Press(page.frame.BtnReset);
    EXPECT_EQ(page.frame.EWStyle.Text(), u"00000000");
    EXPECT_EQ(page.frame.EWStyleEx.Text(), u"00000000");
    EXPECT_EQ(page.frame.MemoClassName.Text(), u"");
    EXPECT_EQ(page.frame.MemoPrograms.Text(), u"");
}

// One run through the style dialog: which mask it is opened for, what is done in it and which
// button closes it.
struct DialogCase {
    const char* name;
    bool extended;
    bool toggle_row;  // click the check box of the lowest bit first
    bool ok;
    // Expected in the mask the dialog was opened for; the other one must keep its starting value.
    std::uint32_t mask_after;
    int changes;
    const char16_t* first_row_name;  // which word's rows the dialog showed
    friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
};

class RulePageStyleDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(RulePageStyleDialog, OkTakesTheDialogsValueAndReportsItCancelChangesNothing) {
    const DialogCase& c = GetParam();
    RulePage page;
    page.Press(page.frame.CBLock);
    page.frame.SetWStyle(0x10400000);
    // Both masks hold the same value, so the value shown cannot tell which one was opened. The row
    // name read below does that.
    page.frame.SetWStyleEx(0x10400000);
    std::u16string row_name;
    std::uint32_t shown_value = 0;
    // Set up before the button is pressed, because Press does not return until the dialog has
    // closed. The callback works in the open dialog and must close it itself.
    testsupport::DialogDriver driver(common::TFormWindowStyle::kClassName, page.form.Handle(), [&](HWND dialog) {
        shown_value = page.style_dialog.Value();
        HWND list = styletest::ListOf(dialog);
        wchar_t buffer[64] = {};
        LVITEMW item{};
        // The style names are in the second column.
        item.iSubItem = 1;
        item.pszText = buffer;
        item.cchTextMax = 64;
        ::SendMessageW(list, LVM_GETITEMTEXTW, c.extended ? 31 : 0, reinterpret_cast<LPARAM>(&item));
        // wchar_t has 16 bits on Windows, so the buffer can be read as char16_t as it stands.
        row_name = reinterpret_cast<const char16_t*>(buffer);
        if (c.toggle_row) {
            // The rows run from bit 31 in row 0 down to bit 0 in row 31, so this click turns
            // 0x10400000 into 0x10400001.
            styletest::ClickCheckBox(list, 31);
        }
        const wchar_t* caption = c.ok ? L"OK" : L"キャンセル";
        HWND button = nullptr;
        ui::ForEachChildWindow(dialog, [&](HWND child) {
            if (testsupport::ClassOf(child) == L"Button" && testsupport::WindowText(child) == caption) {
                button = child;
            }
            // Returning false ends the search once the button is found.
            return button == nullptr;
        });
        ::SendMessageW(button, BM_CLICK, 0, 0);
    });
    page.Press(c.extended ? page.frame.BtnWStyleEx : page.frame.BtnWStyle);
    // Without a dialog the values captured above would still be their defaults, so the checks
    // below would mean nothing.
    ASSERT_TRUE(driver.Found());
    EXPECT_EQ(shown_value, 0x10400000u);
    EXPECT_EQ(row_name, c.first_row_name);
    EXPECT_EQ(c.extended ? page.frame.WStyleEx() : page.frame.WStyle(), c.mask_after);
    EXPECT_EQ(c.extended ? page.frame.WStyle() : page.frame.WStyleEx(), 0x10400000u);
    EXPECT_EQ(page.changes, c.changes);
}

// OK counts as a change even when the value is the same, as the first row shows. Cancel drops the
// toggled bit and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RulePageStyleDialog,
    ::testing::Values(DialogCase{"style ok untouched", false, false, true, 0x10400000, 1, u"WS_POPUP"},
                      DialogCase{"style ok toggled", false, true, true, 0x10400001, 1, u"WS_POPUP"},
                      DialogCase{"style cancel toggled", false, true, false, 0x10400000, 0, u"WS_POPUP"},
                      DialogCase{"extended ok toggled", true, true, true, 0x10400001, 1,
                                 u"  WS_EX_DLGMODALFRAME"},
                      DialogCase{"extended cancel toggled", true, true, false, 0x10400000, 0,
                                 u"  WS_EX_DLGMODALFRAME"}));

}  // namespace
