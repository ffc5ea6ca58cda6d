#pragma once

#include <span>
#include <string>

#include "core/shadow_settings.h"
#include "win32/button.h"
#include "win32/form.h"
#include "win32/panel.h"
#include "win32/popup_menu.h"
#include "win32/tab_control.h"
#include "win32/tray_icon.h"
#include "win32/unique_handle.h"

namespace sombrix {

// The program's hidden control centre: it owns the settings, lives in the
// tray, and hosts the settings pages. Closing it ends the program.
class TFormMain_Sombrix : public ui::Form {
public:
    static constexpr wchar_t kClassName[] = L"TFormMain_Sombrix";

    explicit TFormMain_Sombrix(std::span<const std::u16string> params);
    ~TFormMain_Sombrix() override;

    core::ShadowSettings& Settings() { return ShadowSettings; }

    // Shows the window in front and hides the tray icon.
    void NPropertyClick();
    // Hides the window and shows the tray icon.
    void BtnTrayClick();
    void NCloseClick();

private:
    void FormCreate(std::span<const std::u16string> params);
    bool CanClose() override { return FormCloseQuery(); }
    bool FormCloseQuery();
    void FormDestroy() override;
    void Layout(int width, int height) override;

    core::ShadowSettings ShadowSettings;

    ui::Panel Panel1;
    ui::Button BtnApply;
    ui::Button BtnTray;
    ui::TabControl PageControl;
    ui::PopupMenu PopupTrayIcon;
    ui::TrayIcon TrayIcon;
    ui::IconHandle fAppIcon;
    ui::IconHandle fSmallIcon;
};

}  // namespace sombrix
