/*
 * Keeps one colour and paints it as a framed rectangle, asking for a repaint when it changes.
 */
#include "win32/color_swatch.h"

#include "win32/unique_handle.h"

namespace ui {

void ColorSwatch::Create(HWND parent) { CreatePainted(L"ui.ColorSwatch", parent, true); }

void ColorSwatch::SetColor(std::uint32_t color) {
    // Masked before the comparison: 0xFF0000FF and 0x000000FF are the same colour and cause no
    // repaint.
    color &= 0x00FFFFFF;
    if (color != fColor) {
        fColor = color;
        Invalidate();
    }
}

void ColorSwatch::Paint(HDC dc, const RECT& client) {
    const BrushHandle fill(::CreateSolidBrush(static_cast<COLORREF>(fColor)));
    ::FillRect(dc, &client, fill.Get());
    ::FrameRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

}  // namespace ui
