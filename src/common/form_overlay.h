#pragma once

#include "core/desktop.h"
#include "core/window_rules.h"
#include "win32/window.h"

namespace common {

// TFormDusklet_1, the design's name for the translucent red outline over a
// window: the one of WinLister's row under the mouse, or the one the window
// finder points at. Layered, click-through, topmost, never activated. Not
// Sombrix's strip (ui::TFormDusklet_1), but it has the strips' class
// name, so neither program lists it and the finder looks through it.
class TFormDusklet_1 : public ui::Window {
public:
    // The window class, shared with Sombrix's strips; never renamed.
    static constexpr std::u16string_view kClassName = core::StripClassName;
    static constexpr unsigned char kAlpha = 50;

    TFormDusklet_1();
    ~TFormDusklet_1() override;

    // Over rect (screen coordinates), above all other windows, shown.
    void PlaceOver(const core::Rect& rect);
    void Hide();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
};

}  // namespace common
