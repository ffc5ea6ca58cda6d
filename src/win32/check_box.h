#pragma once

#include <functional>
#include <string_view>

#include "win32/window.h"

namespace ui {

// A check box. A click by the user toggles it and runs OnClick. Setting the
// state from code runs OnClick too when the state changes (nothing when it
// stays), so a handler that mirrors the box into other controls or settings
// also follows a state set from code; the pages assign their handler after
// setting the initial state when they do not want it to run.
class CheckBox : public Window {
public:
    void Create(HWND parent, std::u16string_view caption);

    bool Checked() const;
    void SetChecked(bool checked);

    std::function<void()> OnClick;

protected:
    bool OnCommand(WORD code) override;
};

}  // namespace ui
