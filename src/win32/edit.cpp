/*
 * Wraps the system's edit control and turns its notifications into OnChange. User edits arrive
 * through OnCommand, changes from code through SetNormalizedText, and both end in Changed(), which
 * compares the text with the last one reported. The style, limit and selection calls act directly
 * on the control's window, so Create comes first.
 */
#include "win32/edit.h"

#include <string>
#include <utility>

#include "win32/wide.h"

namespace ui {

void Edit::Create(HWND parent, std::u16string_view text) { CreateEdit(parent, ES_LEFT | ES_AUTOHSCROLL, text); }

void Edit::CreateEdit(HWND parent, DWORD style, std::u16string_view text) {
    CreateControl(L"EDIT", WS_VISIBLE | WS_TABSTOP | style, WS_EX_CLIENTEDGE, parent, text);
    // The initial text becomes the baseline, so setting the same text later reports nothing.
    fReportedText = Text();
}

void Edit::SetText(std::u16string_view text) { SetNormalizedText(text); }

void Edit::SetNormalizedText(std::u16string_view text) {
    // Before the control exists the text is dropped, not kept for later.
    if (!Exists() || Text() == text) {
        return;
    }
    // WM_SETTEXT needs a terminated string, which a view does not promise.
    const std::u16string s(text);
    fSettingText = true;
    ::SendMessageW(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(W(s)));
    fSettingText = false;
    Changed();
}

void Edit::Changed() {
    std::u16string now = Text();
    if (now == fReportedText) {
        return;
    }
    // Stored before the callback, because a handler that sets the text again re-enters Changed()
    // and must be compared with this value.
    fReportedText = std::move(now);
    if (OnChange) {
        OnChange();
    }
}

void Edit::SetStyleBit(DWORD bit, bool on) {
    const LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, on ? (style | bit) : (style & ~static_cast<LONG_PTR>(bit)));
}

void Edit::SetNumbersOnly(bool numbers_only) { SetStyleBit(ES_NUMBER, numbers_only); }

void Edit::SetUpperCase(bool upper_case) { SetStyleBit(ES_UPPERCASE, upper_case); }

void Edit::SetMaxLength(int characters) {
    ::SendMessageW(Handle(), EM_SETLIMITTEXT, characters > 0 ? characters : 0, 0);
}

void Edit::SetReadOnly(bool read_only) { ::SendMessageW(Handle(), EM_SETREADONLY, read_only ? TRUE : FALSE, 0); }

bool Edit::ReadOnly() const { return (::GetWindowLongPtrW(Handle(), GWL_STYLE) & ES_READONLY) != 0; }

int Edit::SelStart() const {
    // Read through the pointer, since the message's packed return value has just 16 bits for each
    // position.
    DWORD start = 0;
    ::SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

void Edit::SetSelStart(int index) { ::SendMessageW(Handle(), EM_SETSEL, index, index); }

void Edit::SetOwnFont(FontHandle font) {
    fOwnFont = std::move(font);
    SetFont(fOwnFont.Get());
}

bool Edit::OnCommand(WORD code) {
    if (code != EN_CHANGE) {
        return false;
    }
    if (!fSettingText) {
        Changed();
    }
    return true;
}

LRESULT Edit::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // The font is swapped inside the message, so whoever sends it need not know about the field's
    // own.
    if (message == WM_SETFONT && fOwnFont) {
        wparam = reinterpret_cast<WPARAM>(fOwnFont.Get());
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
