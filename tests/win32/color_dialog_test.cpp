// The colour chooser driven from a helper thread, as a user would: read the
// fields it opened with, type other values, press a button.
#include "win32/color_dialog.h"

#include <colordlg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "control_test_form.h"
#include "dialog_driver.h"
#include "wine_test_support.h"

namespace {

using controltest::Page;

std::wstring FieldText(HWND dialog, int id) { return testsupport::WindowText(::GetDlgItem(dialog, id)); }

void Press(HWND dialog, int id) { ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

TEST(ColorDialog, OpensAtTheGivenColourAndReturnsTheChosenOneAsAColourReference) {
    Page page;
    std::wstring shown[3];
    testsupport::DialogDriver driver(L"#32770", page.form.Handle(), [&](HWND dialog) {
        shown[0] = FieldText(dialog, COLOR_RED);
        shown[1] = FieldText(dialog, COLOR_GREEN);
        shown[2] = FieldText(dialog, COLOR_BLUE);
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_RED), L"255");
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_GREEN), L"128");
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_BLUE), L"64");
        Press(dialog, COLOR_ADD);  // into the custom colours
        Press(dialog, IDOK);
    });
    const ui::ColorDialog chooser;
    const std::optional<std::uint32_t> chosen = chooser.Execute(page.Parent(), 0x7F336699);  // from a page: owned by its form
    ASSERT_TRUE(driver.Found());
    EXPECT_EQ(shown[0], L"153");  // 0x99: red is the low byte
    EXPECT_EQ(shown[1], L"102");
    EXPECT_EQ(shown[2], L"51");
    EXPECT_EQ(chosen, std::optional<std::uint32_t>(0x004080FF));
    // Kept for the next use of any chooser in this run.
    const auto custom = ui::ColorDialog::CustomColors();
    EXPECT_NE(std::find(custom.begin(), custom.end(), 0x004080FFu), custom.end());
}

TEST(ColorDialog, CancelGivesNothing) {
    Page page;
    testsupport::DialogDriver driver(L"#32770", page.form.Handle(), [](HWND dialog) {
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_RED), L"10");
        Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(ui::ColorDialog().Execute(page.form.Handle(), 0x00FFFFFF), std::nullopt);
    EXPECT_TRUE(driver.Found());
}

}  // namespace
