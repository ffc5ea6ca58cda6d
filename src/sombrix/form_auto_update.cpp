#include "sombrix/form_auto_update.h"

#include <chrono>

#include "core/path_text.h"
#include "core/text.h"
#include "core/update_batch.h"
#include "sombrix/auto_update_thread.h"
#include "sombrix/form_main.h"
#include "sombrix/instance_names.h"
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
// How long the instance that was asked to close may take to end once the
// update is ready (its user may be answering a box of its own).
constexpr unsigned long long kInstanceExitWaitMs = 60000;
// How long the batch's dry run may take: one start of the interpreter.
constexpr unsigned long long kCheckWaitMs = 20000;
}  // namespace

TFormAutoUpdate::TFormAutoUpdate(std::span<const std::u16string> params)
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
    FormCreate(params);
    // Asked without waiting for an answer: the window shows at once and the
    // instance's end is watched by the timer.
    AskRunningInstancesToClose();
    fPollTimer.SetEnabled(true);
}

TFormAutoUpdate::~TFormAutoUpdate() {
    Destroy();
}

void TFormAutoUpdate::FormCreate(std::span<const std::u16string> params) {
    // The name as it stands on disk: an archive entry is matched against it,
    // whatever letter case the program was started with.
    ExePath = ui::NameOnDisk(ui::ExecutablePath());
    RootDir = std::u16string(core::FolderOf(ExePath));
    Exe_Argument = std::u16string(core::FileNameOf(ExePath)) + u" /a";
    ZipURL = params.size() > 1 ? params[1] : std::u16string();
    Sha256 = params.size() > 2 ? params[2] : std::u16string();
    // This updater alone works in the folder now: an earlier update that was
    // cut off is settled, what it left of its own files goes, and a new
    // executable left there is never swapped in by this one.
    SettleUpdate(ExePath);
}

void TFormAutoUpdate::FormActivate() {
    if (fActivated) {
        return;
    }
    fActivated = true;
    if (RootDir.empty() || ExePath.empty() || ZipURL.empty()) {
        Fail();
        return;
    }
    const bool started = fThread.Start(
        [this](TAutoUpdateThread& thread) {
            thread.RootDir = RootDir;
            thread.ExePath = ExePath;
            thread.ZipURL = ZipURL;
            thread.Sha256 = Sha256;
            thread.Exe_Argument = Exe_Argument;
            thread.StallTimeout = UpdateStallTimeout();
            thread.OnMessage = [this](const std::u16string& message) { UpdateThreadMessage(message); };
        },
        [this](TAutoUpdateThread& thread) { UpdateThreadTerminate(thread); });
    if (!started) {
        Fail();
    }
}

void TFormAutoUpdate::UpdateThreadMessage(const std::u16string& message) {
    Label_Progress.SetText(message);
}

void TFormAutoUpdate::UpdateThreadTerminate(TAutoUpdateThread& thread) {
    fCloseTimer.SetEnabled(false);
    if (fStage == Stage::Done) {
        return;
    }
    if (fClosing) {
        Abort();  // stopped because the user closed the window: no message
        return;
    }
    switch (thread.Result()) {
        case TAutoUpdateThread::Outcome::Failed:
            Fail();
            return;
        case TAutoUpdateThread::Outcome::FolderNotWritable:
            Fail(std::u16string(core::Text(core::TextId::UpdateFolderNotWritable)));
            return;
        case TAutoUpdateThread::Outcome::Prepared:
            fStaging = thread.TakeStaging();
            fNewExecutable = thread.NewExecutable();
            fPreparedAt = ::GetTickCount64();
            PollTick();
            return;
    }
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
    if (fStage == Stage::Done) {
        fPollTimer.SetEnabled(false);
        return;
    }
    if (!fInstance.TryAcquire(0)) {
        // Started again meanwhile (by its user): that one is asked too.
        AskRunningInstancesToClose();
        if (fPreparedAt != 0 && ::GetTickCount64() - fPreparedAt > kInstanceExitWaitMs) {
            Fail();
        }
        return;
    }
    if (fStage == Stage::Checking) {
        if (const auto code = ui::ExitCodeOf(fCheck)) {
            FinishSwap(*code);
        } else if (::GetTickCount64() - fCheckStartedAt > kCheckWaitMs) {
            ::TerminateProcess(fCheck.Get(), 1);
            Fail();
        }
        return;
    }
    if (fStaging) {
        BeginSwap();
    }
}

void TFormAutoUpdate::BeginSwap() {
    if (!fNewExecutable) {
        // Only other files change: the program goes on as it was. Should this
        // process end half-way, the next start puts everything back.
        if (!fStaging->WriteJournal(u"") || !fStaging->Commit()) {
            Fail();
            return;
        }
        fStage = Stage::Done;
        fStaging.reset();
        RestartApplication();
        Close();
        return;
    }
    // The batch is proven before the first file of the folder changes.
    fSwap.emplace(ExePath);
    if (!fSwap->Write()) {
        Fail();
        return;
    }
    fCheck = fSwap->StartCheck();
    if (!fCheck) {
        Fail();
        return;
    }
    fStage = Stage::Checking;
    fCheckStartedAt = ::GetTickCount64();
}

void TFormAutoUpdate::FinishSwap(unsigned long check_exit_code) {
    fCheck.Reset();
    // The program that the batch starts settles the update: as the new
    // version it keeps the files, as the old one (the swap gave up) it puts
    // them back.
    const std::u16string new_exe_name =
        std::u16string(core::FileNameOf(ExePath)) + std::u16string(core::kNewExecutableSuffix);
    const std::u16string new_version = ui::GetFileVersion(fStaging->StagedPath(new_exe_name));
    if (!UpdateSwap::CheckPassed(check_exit_code) || new_version.empty() || !fStaging->WriteJournal(new_version) ||
        !fStaging->Commit()) {
        Fail();
        return;
    }
    if (!fSwap->Start()) {
        fStaging->Rollback();
        Fail();
        return;
    }
    fStage = Stage::Done;
    fStaging->HandOn();
    fStaging.reset();
    Close();  // the batch starts the new program once we have ended
}

void TFormAutoUpdate::Fail(const std::u16string& reason) {
    fStage = Stage::Done;
    fPollTimer.SetEnabled(false);
    if (fSwap) {
        fSwap->Discard();
    }
    fStaging.reset();
    std::u16string text(core::Text(core::TextId::UpdateFailed));
    if (!reason.empty()) {
        text += u"\r\n" + reason;
    }
    ui::Application::Instance().ShowMessageBox(text, MB_OK);
    RestartApplication();
    Close();
}

void TFormAutoUpdate::Abort() {
    fStage = Stage::Done;
    fPollTimer.SetEnabled(false);
    if (fSwap) {
        fSwap->Discard();
    }
    fStaging.reset();
    RestartApplication();
    Close();
}

void TFormAutoUpdate::RestartApplication() {
    // It waits for this process to end before it runs: until then we hold
    // the instance's mutex.
    ui::LaunchThroughShell(Handle(), ui::LaunchRequest{u"", ExePath, u"/a " + std::u16string(core::kRestartSwitch)});
}

bool TFormAutoUpdate::CanClose() {
    if (fStage == Stage::Done || fAbandoned) {
        return true;
    }
    if (!fThread.Running()) {
        // Prepared but nothing moved yet: the update is given up.
        Abort();
        return true;
    }
    if (!fClosing) {
        fClosing = true;
        fThread.RequestStop();
        fCloseTimer.SetEnabled(true);
    }
    return false;  // the worker's end (or the timer) closes the window
}

void TFormAutoUpdate::CloseTimerTick() {
    if (!fThread.Running()) {
        return;
    }
    // The worker is stuck in a read that only its deadline ends: the process
    // ends without it. Its scratch file goes with its handle; its staging
    // folder, if any, goes at the next start.
    fCloseTimer.SetEnabled(false);
    fThread.Abandon();
    fAbandoned = true;
    fStage = Stage::Done;
    fPollTimer.SetEnabled(false);
    RestartApplication();
    Close();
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
