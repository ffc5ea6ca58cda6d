/*
 * Paints a control through an off-screen buffer and turns mouse presses and the space key into
 * OnClick. WM_PAINT and WM_PRINTCLIENT share PaintBuffered, which fills the background, calls the
 * derived class's Paint, adds the focus rectangle and copies the result to the target. Invalidate
 * only marks the window for a later WM_PAINT, while Repaint forces it at once.
 */
#include "win32/painted_control.h"

namespace ui {

namespace {
// BeginPaint / EndPaint as a pair that cannot be broken.
class PaintScope {
public:
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    explicit PaintScope(HWND window) : fWindow(window) { fDc = ::BeginPaint(window, &fPaint); }
    ~PaintScope() { ::EndPaint(fWindow, &fPaint); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC Dc() const { return fDc; }

private:
    HWND fWindow;
    PAINTSTRUCT fPaint{};
    HDC fDc = nullptr;
};
}  // namespace

void PaintedControl::CreatePainted(const wchar_t* class_name, HWND parent, bool focusable) {
    fFocusable = focusable;
    CreateCustom(class_name, WS_CHILD | WS_VISIBLE | (focusable ? WS_TABSTOP : 0), 0, parent, u"", 0, 0, 0, 0);
}

void PaintedControl::Invalidate() {
    if (Exists()) {
        ::InvalidateRect(Handle(), nullptr, FALSE);
    }
}

void PaintedControl::Repaint() {
    Invalidate();
    if (Exists()) {
        ::UpdateWindow(Handle());
    }
}

void PaintedControl::PaintBuffered(HDC target) {
    RECT client{};
    ::GetClientRect(Handle(), &client);
    if (client.right <= 0 || client.bottom <= 0) {
        return;
    }
    // The buffer is kept between paints and resized only when the client size differs. If that
    // fails, nothing is drawn this time.
    if ((fBuffer.Width() != client.right || fBuffer.Height() != client.bottom) &&
        !fBuffer.Resize(client.right, client.bottom)) {
        return;
    }
    ::FillRect(fBuffer.Dc(), &client, ::GetSysColorBrush(COLOR_BTNFACE));
    Paint(fBuffer.Dc(), client);
    // Drawn after Paint, so the control's own drawing cannot cover it.
    if (fFocusable && ::GetFocus() == Handle()) {
        RECT focus = client;
        ::InflateRect(&focus, -2, -2);
        ::DrawFocusRect(fBuffer.Dc(), &focus);
    }
    ::BitBlt(target, 0, 0, client.right, client.bottom, fBuffer.Dc(), 0, 0, SRCCOPY);
}

void PaintedControl::Click() {
    // The focus moves before the callback runs, so OnClick can still send it elsewhere.
    if (fFocusable) {
        ::SetFocus(Handle());
    }
    if (OnClick) {
        OnClick();
    }
}

LRESULT PaintedControl::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: {
            PaintScope paint(Handle());
            PaintBuffered(paint.Dc());
            return 0;
        }
        case WM_PRINTCLIENT:
            PaintBuffered(reinterpret_cast<HDC>(wparam));
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the buffered paint covers every pixel
        case WM_LBUTTONDOWN:
        // In a window class that asks for double-clicks, the second press arrives as this message
        // instead of a button-down; handling both makes two quick presses two clicks.
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            Click();
            return 0;
        // Bit 30 of lparam tells that the key was already down. Repeats and other keys go on to
        // the default handler.
        case WM_KEYDOWN:
            // Held down, the key repeats; one press is one click.
            if (fFocusable && wparam == VK_SPACE && !(lparam & (1 << 30))) {
                Click();
                return 0;
            }
            break;
        // The focus rectangle is part of the buffered picture, so it appears or vanishes only with
        // a repaint.
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Invalidate();
            break;
        default:
            break;
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
