#pragma once

#include <string_view>

#include "win32/window.h"

namespace ui {

// A frame with an optional caption that also holds controls: they are created
// with the group box as their parent, their notifications reach their objects
// as on a panel, and Tab moves into them.
class GroupBox : public Window {
public:
    void Create(HWND parent, std::u16string_view caption = {});

protected:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
};

}  // namespace ui
