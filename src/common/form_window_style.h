#pragma once

#include <windows.h>

#include <cstdint>

#include "core/style_bits.h"
#include "win32/button.h"
#include "win32/edit.h"
#include "win32/form.h"
#include "win32/label.h"
#include "win32/list_view.h"
#include "win32/panel.h"

namespace common {

// Shows one 32-bit style word bit by bit, one check-box row per bit with the
// constant's name and a description, and the whole word in hexadecimal above.
// Created once, kept hidden between uses; callers pick the row texts (SetWS or
// SetWSEX), write Value, show it modally and read Value back after OK.
class TFormWindowStyle : public ui::Form {
public:
    static constexpr wchar_t kClassName[] = L"TFormWindowStyle";

    TFormWindowStyle();
    ~TFormWindowStyle() override;

    std::uint32_t Value() const { return fValue; }
    void SetValue(std::uint32_t value);

    void SetWS();
    void SetWSEX();

    // Disables owner (may be null), runs until OK, キャンセル or the close box,
    // then enables owner again and hides the dialog. True when OK was pressed.
    bool ShowModal(HWND owner);

private:
    void FormCreate();
    void SetRowTexts(const core::StyleBitTable& rows);
    void ListViewItemChecked(int row);
    void BtnOKClick();
    void BtnCancelClick();
    bool CanClose() override;
    void Layout(int width, int height) override;

    std::uint32_t fValue = 0;
    bool fNoEvent = false;
    UINT fColumnDpi = 0;  // the DPI the fixed column widths were set for

    ui::Panel Panel1;  // the top bar: the word in hexadecimal
    ui::Label Label1;  // its caption, "16進数値"
    ui::Edit EditHex;
    ui::ListView ListView;
    ui::Panel Panel2;  // the bottom bar: "OK" and "キャンセル"
    ui::Button BtnOK;
    ui::Button BtnCancel;
};

}  // namespace common
