#include "win32/memo.h"

#include <string>

namespace ui {

namespace {
// The text with every line break (CR LF, LF or CR) as CR LF.
std::u16string WithCrLf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += u"\r\n";
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
        } else {
            out += c;
        }
    }
    return out;
}
}  // namespace

void Memo::Create(HWND parent, MemoScrollBars scroll_bars) {
    DWORD style = ES_LEFT | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
    if (scroll_bars == MemoScrollBars::kBoth) {
        style |= ES_AUTOHSCROLL | WS_HSCROLL;
    }
    CreateEdit(parent, style, {});
}

void Memo::SetText(std::u16string_view text) { SetNormalizedText(WithCrLf(text)); }

LRESULT Memo::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_GETDLGCODE) {
        // A multi-line field asks for every key; leave Tab to the form so the
        // keyboard can move past the field, as in every other control.
        LRESULT code = Edit::HandleMessage(message, wparam, lparam);
        const auto* msg = reinterpret_cast<const MSG*>(lparam);
        if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_TAB) {
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
        }
        return code;
    }
    return Edit::HandleMessage(message, wparam, lparam);
}

}  // namespace ui
