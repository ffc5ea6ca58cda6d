#pragma once

#include <windows.h>

#include <string_view>

#include "win32/unique_handle.h"

namespace ui {

// A font of this face whose characters are pixel_height pixels high (as a
// design gives a font's size, without the internal leading).
FontHandle CreateFontOfHeight(std::u16string_view face, int pixel_height);
// The same font as base with characters pixel_height pixels high.
FontHandle CreateResizedFont(HFONT base, int pixel_height);
// Whether a font family of this face name is installed.
bool FontFaceInstalled(std::u16string_view face);
// The character height of a font in pixels.
int FontHeight(HFONT font);

}  // namespace ui
