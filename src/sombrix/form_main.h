#pragma once

#include <span>
#include <string>

#include "core/shadow_settings.h"
#include "sombrix/window_manager_desktop.h"
#include "win32/button.h"
#include "win32/form.h"
#include "win32/panel.h"
#include "win32/popup_menu.h"
#include "win32/tab_control.h"
#include "win32/tray_icon.h"
#include "win32/unique_handle.h"

namespace sombrix {

class TShadowManager;

// What the main window does when the engine thread has ended.
enum class TThreadMode { tmClose = 0, tmReset = 1 };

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

    // Whether the shadow engine runs (or is still stopping).
    bool EngineRunning() const { return SM != nullptr; }
    // Stops the engine and starts a new one with the current settings.
    void RestartShadowManager();

private:
    void FormCreate(std::span<const std::u16string> params);
    bool CanClose() override { return FormCloseQuery(); }
    bool FormCloseQuery();
    void FormDestroy() override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void Layout(int width, int height) override;
    void StartShadowManager();
    void ShadowManagerTerminate();

    core::ShadowSettings ShadowSettings;
    WindowManagerDesktop fDesktop;
    TThreadMode fThreadMode = TThreadMode::tmClose;
    TShadowManager* SM = nullptr;  // frees itself after ShadowManagerTerminate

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
