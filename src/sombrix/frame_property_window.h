#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/window_finder.h"
#include "core/window_rule_page.h"
#include "win32/button.h"
#include "win32/check_box.h"
#include "win32/edit.h"
#include "win32/frame.h"
#include "win32/label.h"
#include "win32/memo.h"

namespace common {
class TFormWindowStyle;
}

namespace sombrix {

// One window rule: the class names and the programs, one a line, and the
// style and extended style masks as eight hex digits. The masks are locked
// until "ロック" is cleared. OnChanged follows the two lists and a mask taken
// over from the style dialog; typing into a mask field changes the mask
// without it. The finder beside the class names adds the class of the window
// it is dropped on, the one beside the programs that window's program.
class TFrameProperty_Window : public ui::Frame {
public:
    // style_dialog is the program's one style bit editor, opened by "...".
    TFrameProperty_Window(HWND parent, common::TFormWindowStyle& style_dialog);
    ~TFrameProperty_Window() override;

    std::uint32_t WStyle() const { return fWStyle; }
    void SetWStyle(std::uint32_t value);
    std::uint32_t WStyleEx() const { return fWStyleEx; }
    void SetWStyleEx(std::uint32_t value);

    // The class names sorted, without case-different repeats, each line
    // ended by CR LF; the field itself keeps what the user typed.
    std::u16string WClassName() const;
    // Replaces the field's text (OnChanged runs when it differs).
    void SetWClassName(std::u16string_view text);
    // The programs, as the class names.
    std::u16string WPrograms() const;
    void SetWPrograms(std::u16string_view text);

    // The whole rule, through the four above.
    core::WindowRuleValues Values() const;
    void SetValues(const core::WindowRuleValues& values);

    // What "リセット" puts back.
    std::uint32_t R_WStyle = 0;
    std::uint32_t R_WStyleEx = 0;
    std::u16string R_ClassName;
    std::u16string R_Programs;
    void SetResetValues(const core::WindowRuleValues& values);

    std::function<void()> OnChanged;

    // The controls, for the tests that drive the page as a user does.
    ui::Label Label1;  // "クラス名", above the class names
    ui::Memo MemoClassName;
    common::WindowFinder FinderClassName;  // beside the class names
    ui::Label LPrograms;                   // "プログラム", above the programs
    ui::Memo MemoPrograms;
    common::WindowFinder FinderProgram;  // beside the programs
    ui::Label LSize;
    ui::Edit EWStyle;
    ui::Button BtnWStyle;
    ui::CheckBox CBLock;
    ui::Button BtnReset;
    ui::Label Label2;  // "拡張スタイル", beside the extended style mask
    ui::Edit EWStyleEx;
    ui::Button BtnWStyleEx;

private:
    void WriteMask(std::uint32_t& mask, ui::Edit& field, std::uint32_t value);
    void HexFieldChange(std::uint32_t& mask, ui::Edit& field);
    void EditMaskInDialog(std::uint32_t& mask, ui::Edit& field, bool extended);
    void FinderClassNameFound(HWND window);
    void FinderProgramFound(HWND window);
    void CBLockClick();
    void BtnResetClick();
    void DoChanged();
    void Layout(int width, int height) override;

    common::TFormWindowStyle& fStyleDialog;
    std::uint32_t fWStyleEx = 0;
    std::uint32_t fWStyle = 0;
    bool fNoEvent = false;
};

}  // namespace sombrix
