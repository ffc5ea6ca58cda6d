#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/dib_surface.h"
#include "win32/painted_control.h"

namespace ui {

// Shows a 32-bit picture at its top left corner, opaque (the alpha bytes are
// not used); the rest of the area is the button face colour. Any mouse button
// pressed on it runs OnClick.
class Image : public PaintedControl {
public:
    // focusable: a tab stop that runs OnClick on Space too.
    void Create(HWND parent, bool focusable = false);

    // Copies a picture of width x height pixels (0xAARRGGBB), its top row at
    // top_row and the next row row_step pixels further (negative for a
    // bottom-up bitmap such as a DibSurface). False when it could not be
    // held; the picture shown before stays then.
    bool SetPicture(const std::uint32_t* top_row, std::ptrdiff_t row_step, int width, int height);
    bool SetPicture(const DibSurface& surface);

    // The hand cursor over the image, for one that opens something.
    void SetHandCursor(bool hand) { fHandCursor = hand; }

protected:
    void Paint(HDC dc, const RECT& client) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    DibSurface fPicture;
    bool fHandCursor = false;
};

}  // namespace ui
