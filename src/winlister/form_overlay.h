#pragma once

#include "core/desktop.h"
#include "win32/window.h"

namespace winlister {

// The translucent red outline over the window of the row under the mouse:
// layered, click-through, topmost, never activated. It has the class name of
// the shadow strips, so neither program lists it.
class TFormDusklet_1 : public ui::Window {
public:
    static constexpr wchar_t kClassName[] = L"TFormDusklet_1";
    static constexpr unsigned char kAlpha = 50;

    TFormDusklet_1();
    ~TFormDusklet_1() override;

    // Over rect (screen coordinates), above all other windows, shown.
    void PlaceOver(const core::Rect& rect);
    void Hide();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
};

}  // namespace winlister
