/*
 * Puts up a static text control and, once it has a font of its own, swaps that font into each
 * WM_SETFONT before default handling.
 */
#include "win32/label.h"

#include <commctrl.h>

#include <utility>

namespace ui {

void Label::Create(HWND parent, std::u16string_view caption, Align align) {
    const DWORD kind = align == Align::Right ? SS_RIGHT : SS_LEFTNOWORDWRAP;
    CreateControl(WC_STATICW, WS_VISIBLE | kind | SS_NOPREFIX | SS_CENTERIMAGE, 0, parent, caption);
}

void Label::SetOwnFont(FontHandle font) {
    fOwnFont = std::move(font);
    SetFont(fOwnFont.Get());
}

LRESULT Label::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Only wparam, the font, is replaced; the redraw flag in lparam passes through.
    if (message == WM_SETFONT && fOwnFont) {
        wparam = reinterpret_cast<WPARAM>(fOwnFont.Get());
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
