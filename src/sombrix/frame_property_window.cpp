#include "sombrix/frame_property_window.h"

#include <algorithm>

#include "common/form_window_style.h"
#include "core/hex_text.h"
#include "core/text.h"
#include "core/window_program.h"
#include "core/window_rule_page.h"
#include "sombrix/settings_page_font.h"
#include "win32/locale_compare.h"
#include "win32/process_names.h"
#include "win32/system_window_reader.h"

namespace sombrix {

namespace {
// The design at 96 DPI.
constexpr int kMargin = 3;
constexpr int kTitleHeight = 20;
constexpr int kStripHeight = 25;
constexpr int kStripLabelWidth = 84;
constexpr int kHexWidth = 75;
constexpr int kDotsWidth = 28;
constexpr int kLockWidth = 65;
constexpr int kResetWidth = 75;
}  // namespace

TFrameProperty_Window::TFrameProperty_Window(HWND parent, common::TFormWindowStyle& style_dialog)
    : fStyleDialog(style_dialog) {
    CreateFrame(parent, kSettingsPageFontFace, kSettingsPageFontHeight);

    Label1.Create(Handle(), core::Text(core::TextId::RulePageClassNames));
    MemoClassName.Create(Handle(), ui::MemoScrollBars::kBoth);
    MemoClassName.OnChange = [this] { DoChanged(); };
    FinderClassName.Create(Handle(), core::Text(core::TextId::RulePageFindClassName));
    FinderClassName.OnFound = [this](HWND window) { FinderClassNameFound(window); };
    LPrograms.Create(Handle(), core::Text(core::TextId::RulePagePrograms));
    MemoPrograms.Create(Handle(), ui::MemoScrollBars::kBoth);
    MemoPrograms.OnChange = [this] { DoChanged(); };
    FinderProgram.Create(Handle(), core::Text(core::TextId::RulePageFindProgram));
    FinderProgram.OnFound = [this](HWND window) { FinderProgramFound(window); };

    LSize.Create(Handle(), core::Text(core::TextId::RulePageStyle));
    EWStyle.Create(Handle(), u"FFFFFFFF");
    EWStyle.OnChange = [this] { HexFieldChange(fWStyle, EWStyle); };
    BtnWStyle.Create(Handle(), core::Text(core::TextId::RulePageStyleDetails));
    BtnWStyle.OnClick = [this] { EditMaskInDialog(fWStyle, EWStyle, /*extended=*/false); };
    CBLock.Create(Handle(), core::Text(core::TextId::RulePageLock));
    BtnReset.Create(Handle(), core::Text(core::TextId::RulePageReset));
    BtnReset.OnClick = [this] { BtnResetClick(); };

    Label2.Create(Handle(), core::Text(core::TextId::RulePageExStyle));
    EWStyleEx.Create(Handle(), u"10");
    EWStyleEx.OnChange = [this] { HexFieldChange(fWStyleEx, EWStyleEx); };
    BtnWStyleEx.Create(Handle(), core::Text(core::TextId::RulePageStyleDetails));
    BtnWStyleEx.OnClick = [this] { EditMaskInDialog(fWStyleEx, EWStyleEx, /*extended=*/true); };

    // Locked from the start: the check box's handler sets the four controls.
    CBLock.OnClick = [this] { CBLockClick(); };
    CBLock.SetChecked(true);
    CBLockClick();

    ApplyFont();
}

TFrameProperty_Window::~TFrameProperty_Window() { Destroy(); }

void TFrameProperty_Window::SetWStyle(std::uint32_t value) { WriteMask(fWStyle, EWStyle, value); }

void TFrameProperty_Window::SetWStyleEx(std::uint32_t value) { WriteMask(fWStyleEx, EWStyleEx, value); }

// The mask and the field must belong together; callers pass them as a pair. The flag is cleared at
// the end, not restored to its earlier value, so this must not be called from code that still
// needs fNoEvent set.
void TFrameProperty_Window::WriteMask(std::uint32_t& mask, ui::Edit& field, std::uint32_t value) {
    fNoEvent = true;
    mask = value;
    field.SetText(core::FormatHex8(value));
    fNoEvent = false;
}

// Returns the names in sorted form, which can differ from what the memo shows; the memo itself is
// left as typed.
std::u16string TFrameProperty_Window::WClassName() const {
    return core::SortedClassNameText(MemoClassName.Text(), ui::CompareTextLocaleIgnoreCase);
}

void TFrameProperty_Window::SetWClassName(std::u16string_view text) { MemoClassName.SetText(text); }

std::u16string TFrameProperty_Window::WPrograms() const {
    return core::SortedClassNameText(MemoPrograms.Text(), ui::CompareTextLocaleIgnoreCase);
}

void TFrameProperty_Window::SetWPrograms(std::u16string_view text) {
    MemoPrograms.SetText(text);
}

core::WindowRuleValues TFrameProperty_Window::Values() const {
    return {WStyle(), WStyleEx(), WClassName(), WPrograms()};
}

void TFrameProperty_Window::SetValues(const core::WindowRuleValues& values) {
    SetWStyle(values.WStyle);
    SetWStyleEx(values.WStyleEx);
    SetWClassName(values.ClassNames);
    SetWPrograms(values.Programs);
}

void TFrameProperty_Window::SetResetValues(const core::WindowRuleValues& values) {
    R_WStyle = values.WStyle;
    R_WStyleEx = values.WStyleEx;
    R_ClassName = values.ClassNames;
    R_Programs = values.Programs;
}

void TFrameProperty_Window::FinderClassNameFound(HWND window) {
    if (!window) {
        return;
    }
    // As long as the system's own buffer: class names are at most 256 characters.
    wchar_t name[257];
    // The size counts the terminating null, the result does not: 256 characters plus the null need
    // 257, and "Button" returns 6.
    const int length = ::GetClassNameW(window, name, 257);
    if (length <= 0) {
        return;  // gone before it could be read
    }
    const auto text = core::AddClassNameLine(
        MemoClassName.Text(),
        std::u16string_view(reinterpret_cast<const char16_t*>(name), static_cast<std::size_t>(length)),
        ui::CompareTextLocaleIgnoreCase);
    // No value means there is nothing to add; the memo is then not touched and no change is
    // reported.
    if (text) {
        // As if typed: the field's change notifies the settings window.
        SetWClassName(*text);
    }
}

void TFrameProperty_Window::FinderProgramFound(HWND window) {
    if (!window) {
        return;
    }
    wchar_t class_name[257];
    const int length = ::GetClassNameW(window, class_name, 257);
    if (length <= 0) {
        return;  // gone before it could be read
    }
    // The program the rules will see: a packaged app's frame names its app.
    ui::SystemWindowReader reader;
    const core::WindowHandle handle = reinterpret_cast<core::WindowHandle>(window);
    const std::uint32_t pid = core::ProgramProcessId(
        reader, handle,
        std::u16string_view(reinterpret_cast<const char16_t*>(class_name), static_cast<std::size_t>(length)));
    ui::SystemProcessNames names;
    const std::u16string program = pid != 0 ? names.ExecutableName(pid) : std::u16string();
    // The same line rule as the class names: none for no name or one listed.
    if (const auto text = core::AddClassNameLine(MemoPrograms.Text(), program, ui::CompareTextLocaleIgnoreCase)) {
        SetWPrograms(*text);
    }
}

// Runs on each edit of a hex field and replaces the typed text with its reformatted form. The
// caret is read before the rewrite and set after it, because replacing the text would otherwise
// lose the typing position.
void TFrameProperty_Window::HexFieldChange(std::uint32_t& mask, ui::Edit& field) {
    if (fNoEvent) {
        return;
    }
    const auto edit = core::ReformatHexField(field.Text(), static_cast<std::size_t>(field.SelStart()));
    WriteMask(mask, field, edit.Value);
    field.SetSelStart(static_cast<int>(edit.Caret));
}

// Both buttons share one dialog, so the kind of style is chosen anew each time, before the value
// is loaded. Cancelling leaves mask and field as they were.
void TFrameProperty_Window::EditMaskInDialog(std::uint32_t& mask, ui::Edit& field, bool extended) {
    if (extended) {
        fStyleDialog.SetWSEX();
    } else {
        fStyleDialog.SetWS();
    }
    fStyleDialog.SetValue(mask);
    // The page is a child window, so the top-level window above it is used as the dialog's owner.
    if (fStyleDialog.ShowModal(::GetAncestor(Handle(), GA_ROOT))) {
        WriteMask(mask, field, fStyleDialog.Value());
        DoChanged();  // on OK even when nothing changed
    }
}

void TFrameProperty_Window::CBLockClick() {
    // The lock stops only input through these controls: the setters and the reset button still
    // write the masks while it is checked.
    const bool unlocked = !CBLock.Checked();
    for (ui::Window* control : {static_cast<ui::Window*>(&EWStyle), static_cast<ui::Window*>(&EWStyleEx),
                                static_cast<ui::Window*>(&BtnWStyle), static_cast<ui::Window*>(&BtnWStyleEx)}) {
        control->SetEnabled(unlocked);
    }
}

void TFrameProperty_Window::BtnResetClick() {
    // Raises nothing itself: the list fields report a text that changes.
    SetValues({R_WStyle, R_WStyleEx, R_ClassName, R_Programs});
}

void TFrameProperty_Window::DoChanged() {
    // OnChanged may be unset, and calling an empty std::function would throw.
    if (!fNoEvent && OnChanged) {
        OnChanged();
    }
}

void TFrameProperty_Window::Layout(int width, int height) {
    const int margin = Scale(kMargin);
    const int strip_height = Scale(kStripHeight);
    const int inner_width = std::max(0, width - 2 * margin);

    const int title_height = Scale(kTitleHeight);
    const int bottom_strip_top = height - margin - strip_height;
    const int style_strip_top = bottom_strip_top - 2 * margin - strip_height;
    // The two lists share the room above the masks, each with its title
    // above it and its finder at its top right.
    const int finder = Scale(common::WindowFinder::kSize);
    const int memo_width = std::max(0, inner_width - finder - margin);
    const int list_room = std::max(0, style_strip_top - margin);
    const int list_height = list_room / 2;
    const auto place_list = [&](int top, int bottom, ui::Label& title, ui::Memo& memo, common::WindowFinder& find) {
        title.SetBounds(margin, top + margin, inner_width, title_height);
        const int memo_top = top + 2 * margin + title_height;
        memo.SetBounds(margin, memo_top, memo_width, std::max(0, bottom - margin - memo_top));
        find.SetBounds(margin + memo_width + margin, memo_top, finder, finder);
    };
    place_list(0, list_height, Label1, MemoClassName, FinderClassName);
    place_list(list_height, list_room + margin, LPrograms, MemoPrograms, FinderProgram);

    // Left to right, each control with the strip's height.
    const auto place = [&](int& x, int top, ui::Window& control, int width_at_96, int margin_after) {
        control.SetBounds(x, top, Scale(width_at_96), strip_height);
        x += Scale(width_at_96) + margin_after;
    };
    int x = margin;
    place(x, style_strip_top, LSize, kStripLabelWidth, margin);
    place(x, style_strip_top, EWStyle, kHexWidth, 0);
    place(x, style_strip_top, BtnWStyle, kDotsWidth, margin);
    place(x, style_strip_top, CBLock, kLockWidth, margin);
    place(x, style_strip_top, BtnReset, kResetWidth, 0);

    x = margin;
    place(x, bottom_strip_top, Label2, kStripLabelWidth, margin);
    place(x, bottom_strip_top, EWStyleEx, kHexWidth, 0);
    place(x, bottom_strip_top, BtnWStyleEx, kDotsWidth, 0);
}

}  // namespace sombrix
