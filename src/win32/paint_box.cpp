/*
 * Leaves the drawing of a painted control to the OnPaint callback; without one, the prefilled
 * background shows.
 */
#include "win32/paint_box.h"

namespace ui {

void PaintBox::Create(HWND parent, bool focusable) { CreatePainted(L"ui.PaintBox", parent, focusable); }

void PaintBox::Paint(HDC dc, const RECT& client) {
    if (OnPaint) {
        OnPaint(dc, client);
    }
}

}  // namespace ui
