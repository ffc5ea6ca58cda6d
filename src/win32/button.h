/*
 * Declares a push button whose click runs a handler that can be assigned.
 */
#pragma once

#include <functional>
#include <string_view>

#include "win32/window.h"

namespace ui {

class Button : public Window {
public:
    void Create(HWND parent, std::u16string_view caption);
    // The elevation shield beside the caption.
    void SetShield(bool shield);
    bool Shield() const { return fShield; }

    std::function<void()> OnClick;

protected:
    bool OnCommand(WORD code) override;

private:
    // The last value given to SetShield; Shield answers from it without asking the control.
    bool fShield = false;
};

}  // namespace ui
