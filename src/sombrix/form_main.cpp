#include "sombrix/form_main.h"

#include "core/startup_role.h"
#include "sombrix/settings_store.h"
#include "sombrix/shadow_manager.h"
#include "win32/application.h"
#include "win32/locale_compare.h"

namespace sombrix {

namespace {
constexpr int kClientWidth = 436;
constexpr int kClientHeight = 397;
constexpr int kMinWidth = 404;
constexpr int kMinHeight = 436;
constexpr int kPanelHeight = 32;
constexpr int kButtonWidth = 115;
constexpr int kButtonHeight = 26;
constexpr int kMargin = 3;

ui::IconHandle LoadAppIcon(int size) {
    return ui::IconHandle(static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}
}  // namespace

TFormMain_Sombrix::TFormMain_Sombrix(std::span<const std::u16string> params)
    : ShadowSettings(ui::CompareTextLocaleIgnoreCase) {
    auto& app = ui::Application::Instance();
    CreateForm(kClassName, app.Title(), kClientWidth, kClientHeight, kMinWidth, kMinHeight);
    app.SetMainForm(this);

    Panel1.Create(Handle());
    BtnApply.Create(Panel1.Handle(), u"適用");
    BtnApply.SetEnabled(false);
    BtnTray.Create(Panel1.Handle(), u"トレイに入れる");
    BtnTray.OnClick = [this] { BtnTrayClick(); };

    PageControl.Create(Handle());
    for (const auto* caption : {u"影", u"除外ウィンドウ", u"追加ウィンドウ", u"バージョン", u"スタートアップ"}) {
        PageControl.AddPage(caption);
    }
    ApplyFont();
    Relayout();

    fAppIcon = LoadAppIcon(::GetSystemMetrics(SM_CXICON));
    fSmallIcon = LoadAppIcon(::GetSystemMetrics(SM_CXSMICON));
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(fAppIcon.Get()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(fSmallIcon.Get()));

    PopupTrayIcon.AddItem(u"プロパティ", [this] { NPropertyClick(); });
    PopupTrayIcon.AddItem(u"終了", [this] { NCloseClick(); });
    TrayIcon.SetIcon(fSmallIcon.Get());
    TrayIcon.SetHint(app.Title());
    TrayIcon.SetPopupMenu(&PopupTrayIcon);
    TrayIcon.OnClick = [this] { NPropertyClick(); };
    TrayIcon.OnDblClick = [this] { NPropertyClick(); };

    FormCreate(params);
}

TFormMain_Sombrix::~TFormMain_Sombrix() { Destroy(); }

void TFormMain_Sombrix::FormCreate(std::span<const std::u16string> params) {
    core::SetDefaultSettings(ShadowSettings);
    LoadSettings(ShadowSettings);
    StartShadowManager();

    PageControl.SetTabIndex(0);
    TrayIcon.SetVisible(true);

    const auto switches = core::ParseStartupSwitches(params);
    if (switches.HideTrayIcon) {
        TrayIcon.SetVisible(false);
    }
    if (switches.OpenSettings) {
        NPropertyClick();
    }
}

void TFormMain_Sombrix::NPropertyClick() {
    Show();
    BringToFront();
    TrayIcon.SetVisible(false);
}

void TFormMain_Sombrix::BtnTrayClick() {
    Hide();
    TrayIcon.SetVisible(true);
}

void TFormMain_Sombrix::NCloseClick() { Close(); }

bool TFormMain_Sombrix::FormCloseQuery() {
    if (!SM) {
        return true;
    }
    // The strips go first: the engine closes them, then its end closes us.
    fThreadMode = TThreadMode::tmClose;
    SM->Terminate();
    return false;
}

void TFormMain_Sombrix::StartShadowManager() {
    auto* manager = new TShadowManager(fDesktop, ShadowSettings);
    manager->OnTerminate = [this] { ShadowManagerTerminate(); };
    SM = manager;
    manager->Start(/*idle_priority=*/true);
}

void TFormMain_Sombrix::ShadowManagerTerminate() {
    SM = nullptr;
    if (fThreadMode == TThreadMode::tmClose) {
        // Posted: the engine's last hand-over returns before the window goes.
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
    } else {
        StartShadowManager();
    }
}

void TFormMain_Sombrix::RestartShadowManager() {
    fThreadMode = TThreadMode::tmReset;
    if (SM) {
        SM->Terminate();
    } else {
        StartShadowManager();
    }
}

void TFormMain_Sombrix::FormDestroy() {
    TrayIcon.SetVisible(false);
    if (const auto error = SaveSettings(ShadowSettings)) {
        ui::Application::Instance().ShowMessageBox(*error, MB_OK | MB_ICONERROR);
    }
}

LRESULT TFormMain_Sombrix::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // The session ends (log off, shut down): the process is ended without the
    // usual close, so the settings are written now. No box: nobody may answer it.
    if (message == WM_ENDSESSION && wparam) {
        SaveSettings(ShadowSettings);
        return 0;
    }
    return Form::HandleMessage(message, wparam, lparam);
}

void TFormMain_Sombrix::Layout(int width, int height) {
    const int panel_height = Scale(kPanelHeight);
    Panel1.SetBounds(0, height - panel_height, width, panel_height);
    const int margin = Scale(kMargin);
    const int button_width = Scale(kButtonWidth);
    const int button_height = Scale(kButtonHeight);
    const int button_top = (panel_height - button_height) / 2;
    BtnApply.SetBounds(margin, button_top, button_width, button_height);
    BtnTray.SetBounds(width - margin - button_width, button_top, button_width, button_height);
    PageControl.SetBounds(0, 0, width, height - panel_height);
}

}  // namespace sombrix
