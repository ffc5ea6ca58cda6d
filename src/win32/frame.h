#pragma once

#include <string>
#include <string_view>

#include "win32/unique_handle.h"
#include "win32/window.h"

namespace ui {

// A page of controls that is placed on a form (a tab sheet, say) and lays
// them out itself. It may carry a font of its own design, which its controls
// take instead of the form's. Sizes are given at 96 DPI and scaled to the
// monitor the frame is on.
class Frame : public Window {
public:
    // Fills the parent's client area.
    void FillParent();
    int Scale(int pixels_at_96) const;

protected:
    Frame() = default;

    // A child frame; face and pixel height (at 96 DPI) give its font for the
    // Japanese texts. Without a face, or when no such font is installed, the
    // form's font face is used at that height; with height 0, and in every
    // other language, the controls take the form's font.
    void CreateFrame(HWND parent, std::u16string_view face = {}, int pixel_height = 0);

    // Gives every control the frame's font; called once the controls exist.
    void ApplyFont();

    // Place the controls in the frame (width and height in pixels).
    virtual void Layout(int /*width*/, int /*height*/) {}

    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    HFONT FrameFont();

    std::u16string fFace;
    int fPixelHeight = 0;
    UINT fFontDpi = 0;  // the DPI fFont was made for
    FontHandle fFont;
};

}  // namespace ui
