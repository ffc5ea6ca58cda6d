// Windows of the test process that Sombrix shadows: a captioned target and a
// white backdrop beneath everything, so shadow pixels can be read.
#pragma once

#include <windows.h>

#include "win32/form.h"

namespace e2e {

class TargetWindow : public ui::Form {
public:
    // The rectangle holds outer edges in screen pixels, not a size: the default makes a window 400
    // wide and 300 high at (300, 200). CreateForm is given no size, so SetWindowPos sets the real
    // one before the window is shown.
    explicit TargetWindow(RECT at = RECT{300, 200, 700, 500}, const wchar_t* class_name = L"ShadowTestTarget",
                          DWORD style = WS_OVERLAPPEDWINDOW, bool visible = true) {
        CreateForm(class_name, u"対象", 300, 200, 0, 0, style);
        ::SetWindowPos(Handle(), nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        if (visible) {
            ::ShowWindow(Handle(), SW_SHOWNORMAL);
        }
    }
    ~TargetWindow() override { Destroy(); }
};

class Backdrop : public ui::Form {
public:
    explicit Backdrop(SIZE size = SIZE{1000, 700}) {
        CreateForm(L"ShadowTestBackdrop", u"", 10, 10, 0, 0, WS_POPUP);
        ::SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, size.cx, size.cy, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    // Destroys the window while HandleMessage below can still be reached; once this destructor has
    // ended, virtual calls go to Form's own.
    ~Backdrop() override { Destroy(); }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_ERASEBKGND) {
            RECT r;
            ::GetClientRect(Handle(), &r);
            ::FillRect(reinterpret_cast<HDC>(wparam), &r, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            // Nonzero tells Windows that the background is erased, so the white stays and the base
            // class is not asked to paint it.
            return 1;
        }
        return Form::HandleMessage(message, wparam, lparam);
    }
};

}  // namespace e2e
