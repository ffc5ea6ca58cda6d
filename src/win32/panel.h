#pragma once

#include "win32/window.h"

namespace ui {

// A plain container for other controls; passes their notifications back to them.
class Panel : public Window {
public:
    void Create(HWND parent, bool visible = true);
};

}  // namespace ui
