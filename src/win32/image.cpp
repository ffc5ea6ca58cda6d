/*
 * Keeps its own copy of a picture and blits it unscaled at the top left when the control paints.
 * SetPicture fills the copy and invalidates the control, so the caller's pixels are needed only
 * during the call.
 */
#include "win32/image.h"

#include <algorithm>

namespace ui {

void Image::Create(HWND parent, bool focusable) { CreatePainted(L"ui.Image", parent, focusable); }

bool Image::SetPicture(const std::uint32_t* top_row, std::ptrdiff_t row_step, int width, int height) {
    if (!top_row || width <= 0 || height <= 0 || !fPicture.Resize(width, height)) {
        return false;
    }
    // Copied by rows because the two steps may differ in size or sign: with a step of -4, row 2
    // starts 8 pixels before top_row.
    for (int y = 0; y < height; ++y) {
        std::copy_n(top_row + y * row_step, width, fPicture.TopRow() + y * fPicture.RowStep());
    }
    Invalidate();
    return true;
}

bool Image::SetPicture(const DibSurface& surface) {
    ::GdiFlush();  // the surface may have been drawn into with GDI
    return SetPicture(surface.TopRow(), surface.RowStep(), surface.Width(), surface.Height());
}

void Image::Paint(HDC dc, const RECT&) {
    if (!fPicture.Empty()) {
        ::BitBlt(dc, 0, 0, fPicture.Width(), fPicture.Height(), fPicture.Dc(), 0, 0, SRCCOPY);
    }
}

LRESULT Image::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Returning TRUE stops further handling, which could set another cursor.
    if (message == WM_SETCURSOR && fHandCursor && LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return PaintedControl::HandleMessage(message, wparam, lparam);
}

}  // namespace ui
