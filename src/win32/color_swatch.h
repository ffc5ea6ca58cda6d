#pragma once

#include <cstdint>

#include "win32/painted_control.h"

namespace ui {

// A rectangle of one colour inside a one-pixel black frame, a tab stop that
// runs OnClick on any mouse button or Space. The colour is a colour reference
// (red in bits 0-7, blue in bits 16-23; bits 24-31 are dropped), the order of
// the colour dialog.
class ColorSwatch : public PaintedControl {
public:
    void Create(HWND parent);

    std::uint32_t Color() const { return fColor; }
    void SetColor(std::uint32_t color);

protected:
    void Paint(HDC dc, const RECT& client) override;

private:
    std::uint32_t fColor = 0;  // black, as a new swatch starts
};

}  // namespace ui
