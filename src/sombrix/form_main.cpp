#include "sombrix/form_main.h"

#include "core/shadow_page.h"
#include "core/startup_role.h"
#include "core/text.h"
#include "core/update_offer.h"
#include "core/version_file.h"
#include "sombrix/frame_property_shadow.h"
#include "sombrix/frame_property_start.h"
#include "sombrix/frame_property_version.h"
#include "sombrix/frame_property_window.h"
#include "sombrix/release_fetch.h"
#include "sombrix/settings_store.h"
#include "sombrix/update_keys.h"
#include "sombrix/version_checker.h"
#include "win32/application.h"
#include "win32/engine/shadow_manager.h"
#include "win32/locale_compare.h"
#include "win32/message_filter.h"
#include "win32/process_rights.h"
#include "win32/version_info.h"

namespace sombrix {

namespace {
constexpr int kClientWidth = 436;
// Two rows taller than the design: the shadow page's offsets.
constexpr int kClientHeight = 457;
constexpr int kMinWidth = 404;
constexpr int kMinHeight = 496;
constexpr int kPanelHeight = 32;
constexpr int kButtonWidth = 115;
constexpr int kButtonHeight = 26;
constexpr int kMargin = 3;

// The tabs, in the order they stand.
enum TabIndex { kTabShadow = 0, kTabWindowExclude = 1, kTabWindowInclude = 2, kTabVersion = 3, kTabStartup = 4 };

// The program's icon in its resources.
constexpr int kAppIconId = 1;
}  // namespace

TFormMain_Sombrix::TFormMain_Sombrix(std::span<const std::u16string> params,
                                     common::TFormWindowStyle& style_dialog)
    : fSettings(ui::CompareTextLocaleIgnoreCase), fStyleDialog(style_dialog) {
    auto& app = ui::Application::Instance();
    CreateForm(kClassName, app.Title(), kClientWidth, kClientHeight, kMinWidth, kMinHeight);
    app.SetMainForm(this);

    Panel1.Create(Handle());
    BtnApply.Create(Panel1.Handle(), core::Text(core::TextId::SettingsButtonApply));
    BtnApply.SetEnabled(false);
    BtnApply.OnClick = [this] { BtnApplyClick(); };
    BtnTray.Create(Panel1.Handle(), core::Text(core::TextId::SettingsButtonTray));
    BtnTray.OnClick = [this] { BtnTrayClick(); };

    PageControl.Create(Handle());
    for (const auto caption :
         {core::TextId::SettingsTabShadow, core::TextId::SettingsTabExcludedWindows,
          core::TextId::SettingsTabAddedWindows, core::TextId::SettingsTabVersion, core::TextId::SettingsTabStartup}) {
        PageControl.AddPage(core::Text(caption));
    }
    ApplyFont();
    Relayout();

    fIcons = ui::WindowIcons::Attach(Handle(), ::GetModuleHandleW(nullptr), kAppIconId);

    PopupTrayIcon.AddItem(core::Text(core::TextId::TrayMenuSettings), [this] { NPropertyClick(); });
    NPause = PopupTrayIcon.AddItem(core::Text(core::TextId::TrayMenuPause), [this] { NPauseClick(); });
    PopupTrayIcon.AddItem(core::Text(core::TextId::TrayMenuExit), [this] { NCloseClick(); });
    TrayIcon.SetIcon(fIcons.Small());
    TrayIcon.SetHint(core::Text(core::TextId::TrayTip));
    TrayIcon.SetPopupMenu(&PopupTrayIcon);
    TrayIcon.OnClick = [this] { NPropertyClick(); };
    TrayIcon.OnDblClick = [this] { NPropertyClick(); };

    // Run as administrator, the window hears nothing from the user's normal
    // programs: Explorer's TaskbarCreated (the icon would be lost when
    // Explorer restarts) and a second start's request to close. Exactly
    // these two pass, each to the one window that needs it.
    if (ui::SystemProcessRights().Elevated()) {
        TrayIcon.LetTaskbarCreatedThrough();
        ui::LetThroughFromFewerRights(Handle(), WM_CLOSE);
    }

    FormCreate(params);
}

TFormMain_Sombrix::~TFormMain_Sombrix() {
    // A check still fetching as the program ends reports to nobody (the links see to it).
    Destroy();
}

void TFormMain_Sombrix::FormCreate(std::span<const std::u16string> params) {
    fVersionSource.clear();
    fVersionTrust = BuiltInUpdateKeys().empty() ? core::ReleaseTrust::NoKey : core::ReleaseTrust::Unverified;
    core::SetDefaultSettings(fSettings);
    fSettingsFile = LoadSettings(fSettings);
    StartShadowManager();
    if (fSettings.AutoCheck) {
        StartVersionChecker();
    }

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

void TFormMain_Sombrix::FormShow() {
    // Each page is filled before it is connected: loading it enables nothing.
    if (!fFrameInclude) {
        fFrameInclude = CreateRulePage(PageControl.Page(kTabWindowInclude).Handle(), core::WindowRule::Include);
    }
    if (!fFrameExclude) {
        fFrameExclude = CreateRulePage(PageControl.Page(kTabWindowExclude).Handle(), core::WindowRule::Exclude);
    }
    if (!fFrameShadow) {
        fFrameShadow = std::make_unique<TFrameProperty_Shadow>(PageControl.Page(kTabShadow).Handle(),
                                                                fSettings.SampleBackColor);
        fFrameShadow->FillParent();
        fFrameShadow->SetValues(core::PageValuesFromSettings(fSettings));
        fFrameShadow->DrawSample();
        fFrameShadow->OnChanged = [this] { PageChanged(); };
    }
    if (!fFrameVersion) {
        fFrameVersion = std::make_unique<TFrameProperty_Version>(PageControl.Page(kTabVersion).Handle());
        fFrameVersion->FillParent();
        fFrameVersion->SetValue();
        fFrameVersion->VersionCheck(fVersionSource, fVersionTrust);
        fFrameVersion->CBAutoCheck.SetChecked(fSettings.AutoCheck);
        fFrameVersion->CBAutoCheck.OnClick = [this] { CBAutoCheckClick(); };
    }
    if (!fFrameStart) {
        fFrameStart = std::make_unique<TFrameProperty_Start>(PageControl.Page(kTabStartup).Handle());
        fFrameStart->FillParent();
    }
}

std::unique_ptr<TFrameProperty_Window> TFormMain_Sombrix::CreateRulePage(HWND sheet, core::WindowRule rule) {
    auto frame = std::make_unique<TFrameProperty_Window>(sheet, fStyleDialog);
    frame->FillParent();
    frame->SetValues(core::RuleValuesFromSettings(fSettings, rule));
    frame->SetResetValues(core::DefaultRuleValues(rule));
    frame->OnChanged = [this] { PageChanged(); };
    return frame;
}

void TFormMain_Sombrix::StartVersionChecker() {
    // Nothing when one still runs; when no thread can be had, a later check may try again.
    fVersionChecker.Start(
        [](TVersionChecker& checker) {
            checker.URL = VersionFileURL();
            checker.Keys = BuiltInUpdateKeys();
            checker.StallTimeout = UpdateStallTimeout();
        },
        [this](TVersionChecker& checker) { VersionCheckerTerminate(checker.Source, checker.Trust); });
}

void TFormMain_Sombrix::VersionCheckerTerminate(const std::u16string& source, core::ReleaseTrust trust) {
    fVersionSource = source;
    fVersionTrust = trust;
    // A newer version is worth showing, once the maker signed it for this
    // build; an older one (a rollback) never, and a failed check says nothing.
    if (core::StartupAnnounces(fVersionSource, fVersionTrust, ThisBuild(ui::GetFileVersion(ui::ExecutablePath())))) {
        // The tab first: the window never flashes up on another one.
        PageControl.SetTabIndex(kTabVersion);
        NPropertyClick();
    }
}

void TFormMain_Sombrix::CBAutoCheckClick() {
    if (fFrameVersion) {
        fSettings.AutoCheck = fFrameVersion->CBAutoCheck.Checked();
    }
}

void TFormMain_Sombrix::PageChanged() { BtnApply.SetEnabled(true); }

void TFormMain_Sombrix::BtnApplyClick() {
    if (!fFrameShadow || !fFrameInclude || !fFrameExclude) {
        return;  // only pressable while shown, when the pages exist
    }
    BtnApply.SetEnabled(false);
    core::ApplyPageValues(fFrameShadow->Values(), fSettings);
    core::ApplyRuleValues(fFrameInclude->Values(), core::WindowRule::Include, fSettings);
    core::ApplyRuleValues(fFrameExclude->Values(), core::WindowRule::Exclude, fSettings);
    // The next engine's first pass draws every shadow anew with these values.
    RestartShadowManager();
}

void TFormMain_Sombrix::BtnTrayClick() {
    Hide();
    TrayIcon.SetVisible(true);
}

void TFormMain_Sombrix::NCloseClick() { Close(); }

void TFormMain_Sombrix::NPauseClick() {
    fPaused = !fPaused;
    PopupTrayIcon.SetChecked(NPause, fPaused);
    TrayIcon.SetHint(core::Text(fPaused ? core::TextId::TrayTipPaused : core::TextId::TrayTip));
    if (fPaused) {
        // The engine's end closes every strip and lets go of its hooks; an end
        // already on its way (a close, an Apply) keeps what it leads to.
        if (SM.Running() && !SM.Stopping()) {
            fThreadMode = TThreadMode::tmReset;
            SM.RequestStop();
        }
    } else if (!SM.Running()) {
        // As at start: every shadow made anew. An engine still stopping
        // starts the next one itself, or closes the window, as it would have.
        StartShadowManager();
    }
}

bool TFormMain_Sombrix::FormCloseQuery() {
    if (!SM.Running()) {
        return true;
    }
    // The strips go first: the engine closes them, then its end closes us.
    fThreadMode = TThreadMode::tmClose;
    SM.RequestStop();
    return false;
}

void TFormMain_Sombrix::StartShadowManager() {
    if (fPaused) {
        return;  // "適用" while paused: the settings wait for the pause to end
    }
    // Without a thread there are no shadows for now, but closing works, and
    // "適用" tries to start an engine again.
    SM.Start(
        {}, [this](ui::TShadowManager&) { ShadowManagerTerminate(); }, fDesktop, fSettings);
}

void TFormMain_Sombrix::ShadowManagerTerminate() {
    if (fThreadMode == TThreadMode::tmClose) {
        // Posted: the engine's last hand-over returns before the window goes.
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
    } else {
        StartShadowManager();
    }
}

void TFormMain_Sombrix::RestartShadowManager() {
    fThreadMode = TThreadMode::tmReset;
    if (SM.Running()) {
        SM.RequestStop();
    } else {
        StartShadowManager();
    }
}

void TFormMain_Sombrix::FormDestroy() {
    TrayIcon.SetVisible(false);
    if (const auto error = SaveSettings(fSettingsFile, fSettings)) {
        ui::Application::Instance().ShowMessageBox(*error, MB_OK | MB_ICONERROR);
    }
}

LRESULT TFormMain_Sombrix::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // The session ends (log off, shut down): the process is ended without the
    // usual close, so the settings are written now. No box: nobody may answer it.
    if (message == WM_ENDSESSION && wparam) {
        SaveSettings(fSettingsFile, fSettings);
        return 0;
    }
    // The screens or the system's look changed: the next pass reads them again.
    if (message == WM_DISPLAYCHANGE || message == WM_SETTINGCHANGE || message == WM_DPICHANGED) {
        fDesktop.SystemChanged();
    }
    // Sent before the window appears, so the pages are there when it does.
    if (message == WM_SHOWWINDOW && wparam) {
        FormShow();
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
    for (ui::Frame* frame : {static_cast<ui::Frame*>(fFrameShadow.get()), static_cast<ui::Frame*>(fFrameExclude.get()),
                             static_cast<ui::Frame*>(fFrameInclude.get()), static_cast<ui::Frame*>(fFrameVersion.get()),
                             static_cast<ui::Frame*>(fFrameStart.get())}) {
        if (frame) {
            frame->FillParent();
        }
    }
}

}  // namespace sombrix
