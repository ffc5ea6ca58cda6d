#pragma once

#include <functional>

#include "win32/dib_surface.h"
#include "win32/window.h"

namespace ui {

// Base of our own small controls that draw themselves. Painting goes through
// an off-screen buffer of the client size that reaches the screen in one blit,
// so a repaint never flickers. Any mouse button pressed on the control runs
// OnClick. A focusable one is a tab stop, takes the focus when clicked, shows
// a focus rectangle and runs OnClick on Space.
class PaintedControl : public Window {
public:
    // Paint the whole control at the next paint / at once.
    void Invalidate();
    void Repaint();

    std::function<void()> OnClick;

protected:
    void CreatePainted(const wchar_t* class_name, HWND parent, bool focusable);

    // Draws the client area into dc; the buffer is filled with the button
    // face colour before.
    virtual void Paint(HDC dc, const RECT& client) = 0;

    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void PaintBuffered(HDC target);
    void Click();

    DibSurface fBuffer;
    bool fFocusable = false;
};

}  // namespace ui
