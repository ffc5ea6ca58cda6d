#include "sombrix/form_auto_update.h"

#include <chrono>

#include "core/path_text.h"
#include "core/text.h"
#include "core/update_names.h"
#include "sombrix/auto_update_thread.h"
#include "sombrix/form_main.h"
#include "sombrix/instance_names.h"
#include "sombrix/update_keys.h"
#include "sombrix/update_leftovers.h"
#include "sombrix/version_checker.h"
#include "win32/application.h"
#include "win32/file_identity.h"
#include "win32/font.h"
#include "win32/process.h"
#include "win32/shell.h"
#include "win32/staged_install.h"
#include "win32/version_info.h"
#include "win32/window_enum.h"

namespace sombrix {

namespace {
constexpr int kClientWidth = 239;
constexpr int kClientHeight = 70;
constexpr int kLabelLeft = 16;
constexpr int kLabelTop = 16;
constexpr int kFontHeight = 11;
constexpr int kLabelHeight = 16;
}  // namespace

TFormAutoUpdate::TFormAutoUpdate(std::span<const std::u16string> /*params*/)
    : fInstance(std::u16string(kInstanceMutexName)) {
    CreateForm(kClassName, core::Text(core::TextId::UpdateCaption), kClientWidth, kClientHeight, 0, 0,
               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ui::Application::Instance().SetMainForm(this);
    Label_Progress.Create(Handle(), u"");  // the download says what it does
    // The design's Tahoma goes with the Japanese texts; the others keep the form's message font.
    if (core::CurrentLanguage() == core::Language::Japanese) {
        Label_Progress.SetOwnFont(ui::FontFaceInstalled(u"Tahoma")
                                      ? ui::CreateFontOfHeight(u"Tahoma", Scale(kFontHeight))
                                      : ui::CreateResizedFont(Font(), Scale(kFontHeight)));
    }
    ApplyFont();
    Relayout();
    fCloseTimer.OnTimer = [this] { CloseTimerTick(); };
    fPollTimer.OnTimer = [this] { PollTick(); };
    FormCreate();
    Perform(fRun.Begin());
    fPollTimer.SetEnabled(true);
}

TFormAutoUpdate::~TFormAutoUpdate() {
    Destroy();
}

void TFormAutoUpdate::FormCreate() {
    // The name as it stands on disk: an archive entry is matched against it,
    // whatever letter case the program was started with.
    ExePath = ui::NameOnDisk(ui::ExecutablePath());
    const core::UpdateNames names(ExePath);
    RootDir = std::u16string(names.Folder());
    Exe_Argument = names.Exe_Argument();
    // This updater alone works in the folder now: an earlier update that was
    // cut off is settled, what it left of its own files goes, and a new
    // executable left there is never swapped in by this one.
    SettleUpdate(ExePath);
}

void TFormAutoUpdate::FormActivate() {
    Perform(fRun.Activated(!RootDir.empty() && !ExePath.empty()));
}

bool TFormAutoUpdate::StartWorker() {
    return fThread.Start(
        [this](TAutoUpdateThread& thread) {
            thread.RootDir = RootDir;
            thread.ExePath = ExePath;
            thread.Exe_Argument = Exe_Argument;
            thread.VersionURL = VersionFileURL();
            thread.Keys = BuiltInUpdateKeys();
            thread.OwnVersion = ui::GetFileVersion(ExePath);
            thread.StallTimeout = UpdateStallTimeout();
            thread.OnMessage = [this](const std::u16string& message) { UpdateThreadMessage(message); };
        },
        [this](TAutoUpdateThread& thread) { UpdateThreadTerminate(thread); });
}

void TFormAutoUpdate::UpdateThreadMessage(const std::u16string& message) {
    Label_Progress.SetText(message);
}

void TFormAutoUpdate::UpdateThreadTerminate(TAutoUpdateThread& thread) {
    fCloseTimer.SetEnabled(false);
    core::UpdateWorkerResult result = core::UpdateWorkerResult::Failed;
    switch (thread.Result()) {
        case TAutoUpdateThread::Outcome::Failed:
            result = core::UpdateWorkerResult::Failed;
            break;
        case TAutoUpdateThread::Outcome::FolderNotWritable:
            result = core::UpdateWorkerResult::FolderNotWritable;
            break;
        case TAutoUpdateThread::Outcome::Prepared:
            result = core::UpdateWorkerResult::Prepared;
            break;
    }
    const core::UpdateSteps steps = fRun.WorkerEnded(::GetTickCount64(), result, thread.NewExecutable());
    if (fRun.CurrentStage() == core::UpdateRun::Stage::WaitingForInstance) {
        fStaging = thread.TakeStaging();
    }
    Perform(steps);
}

void TFormAutoUpdate::AskRunningInstancesToClose() {
    // Each instance once: a second request could reach one that is already
    // closing and showing its user a box.
    ui::ForEachTopLevelWindow([this](HWND window) {
        wchar_t class_name[64] = {};
        if (::GetClassNameW(window, class_name, 64) && std::wstring(class_name) == TFormMain_Sombrix::kClassName &&
            fAskedToClose.insert(window).second) {
            ::SendNotifyMessageW(window, WM_CLOSE, 0, 0);
        }
        return true;
    });
}

void TFormAutoUpdate::PollTick() {
    if (fRun.CurrentStage() == core::UpdateRun::Stage::Done) {
        fPollTimer.SetEnabled(false);
        return;
    }
    const bool instance_ended = fInstance.TryAcquire(0);
    std::optional<unsigned long> check_exit_code;
    if (instance_ended && fCheck) {
        check_exit_code = ui::ExitCodeOf(fCheck);
        if (check_exit_code) {
            fCheck.Reset();
        }
    }
    Perform(fRun.Tick(::GetTickCount64(), instance_ended, check_exit_code));
}

void TFormAutoUpdate::CloseTimerTick() {
    Perform(fRun.CloseWaitOver(fThread.Running()));
}

void TFormAutoUpdate::Perform(const core::UpdateSteps& steps) {
    for (const core::UpdateStep& step : steps) {
        Perform(step);
    }
}

void TFormAutoUpdate::Perform(const core::UpdateStep& step) {
    const auto report = [this, &step](bool succeeded) {
        Perform(fRun.Reported(::GetTickCount64(), step.Action, succeeded));
    };
    switch (step.Action) {
        case core::UpdateAction::AskInstancesToClose:
            AskRunningInstancesToClose();
            return;
        case core::UpdateAction::StartWorker:
            return report(StartWorker());
        case core::UpdateAction::StopWorker:
            fThread.RequestStop();
            fCloseTimer.SetEnabled(true);
            return;
        case core::UpdateAction::Look:
            PollTick();
            return;
        case core::UpdateAction::Install:
            return report(Install());
        case core::UpdateAction::ProveBatch:
            return report(ProveBatch());
        case core::UpdateAction::InstallForSwap:
            return report(InstallForSwap());
        case core::UpdateAction::StartSwap:
            return report(StartSwap());
        case core::UpdateAction::End:
            End(step.End);
            return;
    }
}

bool TFormAutoUpdate::Install() {
    return fStaging && fStaging->WriteJournal(u"") && fStaging->Commit();
}

bool TFormAutoUpdate::ProveBatch() {
    fSwap.emplace(ExePath);
    if (!fSwap->Write()) {
        return false;
    }
    fCheck = fSwap->StartCheck();
    return static_cast<bool>(fCheck);
}

bool TFormAutoUpdate::InstallForSwap() {
    if (!fStaging) {
        return false;
    }
    const std::u16string new_version =
        ui::GetFileVersion(fStaging->StagedPath(core::UpdateNames(ExePath).NewExecutableName()));
    return !new_version.empty() && fStaging->WriteJournal(new_version) && fStaging->Commit();
}

bool TFormAutoUpdate::StartSwap() {
    return fSwap && fSwap->Start();
}

void TFormAutoUpdate::End(const core::UpdateEnd& end) {
    fPollTimer.SetEnabled(false);
    fCloseTimer.SetEnabled(false);
    if (end.StopCheck && fCheck) {
        ::TerminateProcess(fCheck.Get(), 1);
    }
    if (end.AbandonWorker) {
        fThread.Abandon();
    }
    if (end.UndoInstall && fStaging) {
        fStaging->Rollback();
    }
    if (fSwap) {
        fSwap->Discard();  // nothing once the swap has started: the batch is its own then
    }
    if (end.HandOnStaging && fStaging) {
        fStaging->HandOn();
    }
    fStaging.reset();
    if (end.Report != core::UpdateReport::Nothing) {
        ui::Application::Instance().ShowMessageBox(core::UpdateReportText(end.Report), MB_OK);
    }
    if (end.StartProgramAgain) {
        RestartApplication();
    }
    Close();  // the batch, if started, starts the new program once we have ended
}

void TFormAutoUpdate::RestartApplication() {
    // It waits for this process to end before it runs: until then we hold
    // the instance's mutex.
    ui::LaunchThroughShell(Handle(), ui::LaunchRequest{u"", ExePath, core::RestartParameters()});
}

bool TFormAutoUpdate::CanClose() {
    core::UpdateRun::CloseAnswer answer = fRun.CloseRequested(fThread.Running());
    Perform(answer.Steps);
    return answer.MayClose;
}

void TFormAutoUpdate::Layout(int width, int /*height*/) {
    Label_Progress.SetBounds(Scale(kLabelLeft), Scale(kLabelTop), std::max(0, width - 2 * Scale(kLabelLeft)),
                             Scale(kLabelHeight));
}

LRESULT TFormAutoUpdate::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ACTIVATE && LOWORD(wparam) != WA_INACTIVE) {
        // Posted: the worker starts once activation has finished.
        fStartWorker.PostTo(Handle());
    } else if (message == fStartWorker.Id()) {
        FormActivate();
        return 0;
    }
    return Form::HandleMessage(message, wparam, lparam);
}

}  // namespace sombrix
