#pragma once

#include <functional>

#include "win32/painted_control.h"

namespace ui {

// An area that OnPaint draws. OnPaint draws the whole client area into an
// off-screen buffer (already filled with the button face colour), which then
// reaches the screen in one blit. Any mouse button pressed on it runs OnClick.
class PaintBox : public PaintedControl {
public:
    // focusable: a tab stop that runs OnClick on Space too.
    void Create(HWND parent, bool focusable = false);

    std::function<void(HDC dc, const RECT& client)> OnPaint;

protected:
    void Paint(HDC dc, const RECT& client) override;
};

}  // namespace ui
