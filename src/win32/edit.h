#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "win32/unique_handle.h"
#include "win32/window.h"

namespace ui {

// A single-line text field. OnChange runs after every change of the text:
// typed, pasted, or set from code with SetText, which behaves as a user edit
// does (and, like one, runs nothing when the text stays the same). A handler
// may set the text again; the nested change runs OnChange once more.
class Edit : public Window {
public:
    void Create(HWND parent, std::u16string_view text = {});

    void SetText(std::u16string_view text);

    // Refuse typed characters other than the digits 0-9 (pasted text is not
    // checked: whoever reads the number must still parse it).
    void SetNumbersOnly(bool numbers_only);
    // Show and store every typed letter in upper case.
    void SetUpperCase(bool upper_case);
    // At most this many characters can be typed or pasted; 0: no limit of ours.
    void SetMaxLength(int characters);
    void SetReadOnly(bool read_only);
    bool ReadOnly() const;

    // The caret: the start of the selection, as a character index.
    int SelStart() const;
    // Puts the caret at index, selecting nothing.
    void SetSelStart(int index);

    // A font of the field's own instead of the form's; kept when the form
    // hands its font to all controls again.
    void SetOwnFont(FontHandle font);

    std::function<void()> OnChange;

protected:
    void CreateEdit(HWND parent, DWORD style, std::u16string_view text);
    void SetNormalizedText(std::u16string_view text);

    bool OnCommand(WORD code) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void SetStyleBit(DWORD bit, bool on);
    // Runs OnChange when the text differs from the one last reported.
    void Changed();

    // While SetText writes the text: the control's own notification (which
    // Windows sends for single-line fields and not for multi-line ones) is
    // ignored, and SetText reports the change itself once the text is in.
    bool fSettingText = false;
    // The text OnChange last reported: the control also notifies when a key
    // changed nothing (a character refused at the length limit), which is no
    // change to report.
    std::u16string fReportedText;
    FontHandle fOwnFont;
};

}  // namespace ui
