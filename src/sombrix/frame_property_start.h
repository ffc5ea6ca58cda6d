#pragma once

#include "win32/button.h"
#include "win32/check_box.h"
#include "win32/frame.h"

namespace sombrix {

// The "スタートアップ" page: registers the program in the Startup folder, or
// removes the registration. It keeps no state: the shortcut is the record.
class TFrameProperty_Start : public ui::Frame {
public:
    explicit TFrameProperty_Start(HWND parent);
    ~TFrameProperty_Start() override;

    ui::Button BtnStartupAdd;
    ui::Button BtnStartupDelete;
    ui::CheckBox CBStartupHidden;

private:
    void BtnStartupAddClick();
    void BtnStartupDeleteClick();
    void Layout(int width, int height) override;
};

}  // namespace sombrix
