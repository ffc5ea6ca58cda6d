/*
 * Creates real top-level windows through the CreateForm and CreateCustom of their base classes and
 * ties each window's life to its object: the constructor leaves it ready to use, the destructor
 * destroys it. The two forms are created first and moved to the asked rectangle afterwards,
 * without being activated by the move.
 */
#include "test_window.h"

namespace testsupport {

CaptionedWindow::CaptionedWindow(RECT at, const wchar_t* class_name, DWORD style, bool visible) {
    // The size given here is replaced at once by SetWindowPos, which sets the outer rectangle: the
    // default 300,200,700,500 gives a window 400 wide and 300 high, frame included.
    CreateForm(class_name, u"対象", 300, 200, 0, 0, style);
    ::SetWindowPos(Handle(), nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (visible) {
        ::ShowWindow(Handle(), SW_SHOWNORMAL);
    }
}

CaptionedWindow::~CaptionedWindow() { Destroy(); }

ColourWindow::ColourWindow(COLORREF colour, RECT at, Layer layer, const wchar_t* class_name)
    : fBrush(::CreateSolidBrush(colour)) {
    CreateForm(class_name, u"", 10, 10, 0, 0, WS_POPUP);
    ::SetWindowPos(Handle(), layer == Layer::kBottom ? HWND_BOTTOM : HWND_TOP, at.left, at.top, at.right - at.left,
                   at.bottom - at.top, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// Destroyed here, while fBrush and this class's HandleMessage still exist, so a late erase message
// can still be painted.
ColourWindow::~ColourWindow() { Destroy(); }

LRESULT ColourWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) {
        RECT r;
        ::GetClientRect(Handle(), &r);
        ::FillRect(reinterpret_cast<HDC>(wparam), &r, fBrush.Get());
        // Nonzero tells Windows that the background is done.
        return 1;
    }
    return Form::HandleMessage(message, wparam, lparam);
}

PopupWindow::PopupWindow(const wchar_t* class_name, const char16_t* caption, RECT at, DWORD extra_style) {
    CreateCustom(class_name, WS_POPUP | WS_VISIBLE | extra_style, WS_EX_TOOLWINDOW, nullptr, caption, at.left, at.top,
                 at.right - at.left, at.bottom - at.top);
}

PopupWindow::~PopupWindow() { Destroy(); }

std::uint32_t PopupWindow::Style() const { return static_cast<std::uint32_t>(::GetWindowLongW(Handle(), GWL_STYLE)); }

std::uint32_t PopupWindow::ExStyle() const {
    return static_cast<std::uint32_t>(::GetWindowLongW(Handle(), GWL_EXSTYLE));
}

}  // namespace testsupport
