#pragma once

#include <windows.h>

#include "core/shadow_bitmap.h"

namespace ui {

// Copies bitmap into the rectangle of dc, stretched to fill it: on a larger
// DPI each pixel grows as a block. The alpha channel is not blended; the
// pixels land as they are. An empty bitmap or rectangle paints nothing.
void PaintBitmap(HDC dc, const RECT& target, const core::Bitmap& bitmap);

}  // namespace ui
