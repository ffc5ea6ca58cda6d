/*
 * Describes a bitmap's pixels to GDI with a header built afresh on each call, then draws them in
 * one stretching copy.
 */
#include "win32/bitmap_paint.h"

namespace ui {

void PaintBitmap(HDC dc, const RECT& target, const core::Bitmap& bitmap) {
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    // A reversed rectangle, say left 10 and right 4, gives a width of -6 and stops here;
    // StretchDIBits would draw it mirrored.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0 || width <= 0 || height <= 0) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bitmap.Width();
    info.bmiHeader.biHeight = -bitmap.Height();  // top-down, as core::Bitmap stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::StretchDIBits(dc, target.left, target.top, width, height, 0, 0, bitmap.Width(), bitmap.Height(),
                    bitmap.Pixels().data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace ui
