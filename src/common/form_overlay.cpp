/*
 * Keeps one tinted rectangle that is created at zero size, then moved and shown by PlaceOver and
 * hidden again by Hide, while HandleMessage paints it and passes the mouse through.
 */
#include "common/form_overlay.h"

#include "win32/unique_handle.h"
#include "win32/wide.h"

namespace common {

TFormDusklet_1::TFormDusklet_1() {
    CreateCustom(ui::W(kClassName.data()), WS_POPUP,
                 WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST, nullptr, u"FormDusklet_1", 0, 0,
                 0, 0);
    ::SetLayeredWindowAttributes(Handle(), 0, kAlpha, LWA_ALPHA);
}

TFormDusklet_1::~TFormDusklet_1() {
    // Done here because virtual calls made from a base destructor no longer reach this class's
    // HandleMessage.
    Destroy();
}

void TFormDusklet_1::PlaceOver(const core::Rect& rect) {
    ::SetWindowPos(Handle(), HWND_TOPMOST, rect.left, rect.top, static_cast<int>(rect.Width()),
                   static_cast<int>(rect.Height()), SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TFormDusklet_1::Hide() {
    ::ShowWindow(Handle(), SW_HIDE);
}

LRESULT TFormDusklet_1::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) {
        RECT r{};
        ::GetClientRect(Handle(), &r);
        // Solid red; the window's alpha of 50 out of 255 thins it to about 20%.
        const ui::BrushHandle red(::CreateSolidBrush(RGB(255, 0, 0)));
        ::FillRect(reinterpret_cast<HDC>(wparam), &r, red.Get());
        return 1;
    }
    if (message == WM_NCHITTEST) {
        return HTTRANSPARENT;
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace common
