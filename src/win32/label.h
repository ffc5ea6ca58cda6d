#pragma once

#include <string_view>

#include "win32/unique_handle.h"
#include "win32/window.h"

namespace ui {

// One line of static text, shown as it is ("&" is no accelerator mark) and
// centred vertically in its rectangle.
class Label : public Window {
public:
    enum class Align { Left, Right };

    void Create(HWND parent, std::u16string_view caption, Align align = Align::Left);

    // A font of the label's own instead of the form's; kept when the form
    // hands its font to all controls again.
    void SetOwnFont(FontHandle font);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    FontHandle fOwnFont;
};

}  // namespace ui
