#pragma once
// Sombrix's main window. Names kept from the program's design, and what they are:
//   TFormMain_Sombrix  this window and its window class, by which the update
//                      process and a start that stops Sombrix find the running one.
//   SM                 "shadow manager": the engine thread (TShadowManager,
//                      win32/engine/shadow_manager.h), owned through a ui::WorkerLink.
//   VWIL               the engine's "visible window item list"
//                      (core::TVisibleWindowItemList): the windows that carry a
//                      shadow, with their strips; one Update is one pass.
//   TThreadMode        what the end of SM leads to: tmClose closes this window,
//                      which ends the program; tmReset starts a new engine with
//                      the current settings (after "適用").
//   TFormDusklet_1     one shadow strip window (win32/engine/form_dusklet.h). Its
//                      window class, core::StripClassName, is also that of
//                      WinLister's red overlay, another class of the same name.
//   TFrameProperty_*   the pages on the tabs: _Shadow "影", _Window
//                      "除外ウィンドウ" and "追加ウィンドウ", _Version
//                      "バージョン", _Start "スタートアップ".
//   Panel1             the bar along the bottom with "適用" and "トレイに入れる".
//   Label<N>, GroupBox1, Image1, ColorDialog1
//                      numbered controls of the pages; each declaration says
//                      which caption or part it is. Timer1: a strip's fade timer.
//   Prefixes           Btn button, CB check box (or the style combo box),
//                      E edit, TB track bar, PB paint box, L label, Shape
//                      colour swatch, N menu item (NPropertyClick is the tray
//                      menu's "プロパティ"); ...Click and ...Change handle them.

#include <memory>
#include <span>
#include <string>

#include "core/release_signature.h"
#include "core/shadow_settings.h"
#include "core/window_rule_page.h"
#include "win32/button.h"
#include "win32/engine/window_manager_desktop.h"
#include "win32/form.h"
#include "win32/panel.h"
#include "win32/popup_menu.h"
#include "win32/tab_control.h"
#include "win32/tray_icon.h"
#include "win32/window_icon.h"
#include "win32/worker_link.h"

namespace common {
class TFormWindowStyle;
}

namespace ui {
class TShadowManager;
}

namespace sombrix {

class TFrameProperty_Shadow;
class TFrameProperty_Start;
class TFrameProperty_Version;
class TFrameProperty_Window;
class TVersionChecker;

// What the main window does when the engine thread has ended: tmClose
// closes the window (and so the program), tmReset starts a new engine.
enum class TThreadMode { tmClose = 0, tmReset = 1 };

// The program's hidden control centre: it owns the settings, lives in the
// tray, and hosts the settings pages. Closing it ends the program.
class TFormMain_Sombrix : public ui::Form {
public:
    static constexpr wchar_t kClassName[] = L"TFormMain_Sombrix";

    // style_dialog: the program's one style bit editor, which the rule pages open.
    TFormMain_Sombrix(std::span<const std::u16string> params, common::TFormWindowStyle& style_dialog);
    ~TFormMain_Sombrix() override;

    core::ShadowSettings& Settings() { return fSettings; }

    // Shows the window in front and hides the tray icon.
    void NPropertyClick();
    // Hides the window and shows the tray icon.
    void BtnTrayClick();
    void NCloseClick();
    // The tray menu's "影を一時停止": every shadow goes and the engine stops
    // until it is chosen again; Apply meanwhile keeps the pause.
    void NPauseClick();
    bool Paused() const { return fPaused; }
    // What the tray shows of it: the pause item's check mark and the icon's tip.
    bool PauseChecked() const { return PopupTrayIcon.Checked(NPause); }
    const std::u16string& TrayTip() const { return TrayIcon.Hint(); }

    // Copies the pages into the settings and rebuilds every shadow with them.
    void BtnApplyClick();

    // The pages; null until the window is first shown.
    TFrameProperty_Shadow* FrameProperty_Shadow() const { return fFrameShadow.get(); }
    TFrameProperty_Window* FrameProperty_WindowExclude() const { return fFrameExclude.get(); }
    TFrameProperty_Window* FrameProperty_WindowInclude() const { return fFrameInclude.get(); }
    TFrameProperty_Version* FrameProperty_Version() const { return fFrameVersion.get(); }
    TFrameProperty_Start* FrameProperty_Start() const { return fFrameStart.get(); }
    bool ApplyEnabled() const { return BtnApply.Enabled(); }
    ui::TabControl& Tabs() { return PageControl; }

    // Whether the shadow engine runs (or is still stopping).
    bool EngineRunning() const { return SM.Running(); }
    // Stops the engine and starts a new one with the current settings.
    void RestartShadowManager();

private:
    void FormCreate(std::span<const std::u16string> params);
    bool CanClose() override { return FormCloseQuery(); }
    bool FormCloseQuery();
    void FormDestroy() override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void Layout(int width, int height) override;
    void FormShow();
    // A page for one of the two window rules on the tab sheet, loaded from
    // the settings, its reset set to the rule's defaults.
    std::unique_ptr<TFrameProperty_Window> CreateRulePage(HWND sheet, core::WindowRule rule);
    void PageChanged();
    void StartVersionChecker();
    void VersionCheckerTerminate(const std::u16string& source, core::ReleaseTrust trust);
    void CBAutoCheckClick();
    void StartShadowManager();
    void ShadowManagerTerminate();

    core::ShadowSettings fSettings;
    std::u16string fSettingsFile;  // where the settings were loaded from, and go back to
    ui::WindowManagerDesktop fDesktop;
    // What the end of SM leads to. SM, the design's "shadow manager": the
    // engine thread, owned through its link.
    TThreadMode fThreadMode = TThreadMode::tmClose;
    ui::WorkerLink<ui::TShadowManager> SM;
    // Paused from the tray menu: no engine runs, for as long as this program does.
    bool fPaused = false;

    common::TFormWindowStyle& fStyleDialog;
    // The pages own their windows, which live on the tab sheets.
    std::unique_ptr<TFrameProperty_Window> fFrameInclude;
    std::unique_ptr<TFrameProperty_Window> fFrameExclude;
    std::unique_ptr<TFrameProperty_Shadow> fFrameShadow;
    std::unique_ptr<TFrameProperty_Version> fFrameVersion;
    std::unique_ptr<TFrameProperty_Start> fFrameStart;

    ui::WorkerLink<TVersionChecker> fVersionChecker;
    std::u16string fVersionSource;
    core::ReleaseTrust fVersionTrust = core::ReleaseTrust::Unverified;

    // The bar along the bottom that holds "適用" and "トレイに入れる".
    ui::Panel Panel1;
    ui::Button BtnApply;
    ui::Button BtnTray;
    ui::TabControl PageControl;
    // Declared before the tray icon, so it outlives it: the tray shows the small icon.
    ui::WindowIcons fIcons;
    ui::PopupMenu PopupTrayIcon;
    UINT NPause = 0;  // the pause item of PopupTrayIcon
    ui::TrayIcon TrayIcon;
};

}  // namespace sombrix
