#include "sombrix/form_auto_update.h"

#include <chrono>

#include "core/path_text.h"
#include "core/update_batch.h"
#include "sombrix/auto_update_thread.h"
#include "sombrix/update_swap.h"
#include "win32/application.h"
#include "win32/font.h"
#include "win32/process.h"
#include "win32/shell.h"
#include "win32/version_info.h"

#ifndef SOMBRIX_DOWNLOAD_STALL_SECONDS
#define SOMBRIX_DOWNLOAD_STALL_SECONDS 30
#endif

namespace sombrix {

namespace {
constexpr int kClientWidth = 239;
constexpr int kClientHeight = 70;
constexpr int kLabelLeft = 16;
constexpr int kLabelTop = 16;
constexpr int kFontHeight = 11;
constexpr int kLabelHeight = 16;
constexpr char16_t kFailed[] = u"アップデートに失敗しました。";
// How long the instance that was asked to close may take to end.
constexpr unsigned long kInstanceExitWaitMs = 15000;
}  // namespace

TFormAutoUpdate::TFormAutoUpdate(std::span<const std::u16string> params, ui::KernelHandle running_instance)
    : fRunningInstance(std::move(running_instance)) {
    CreateForm(kClassName, u"Kestrane 自動更新プログラム", kClientWidth, kClientHeight, 0, 0,
               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ui::Application::Instance().SetMainForm(this);
    Label_Progress.Create(Handle(), u"Label_Progress");
    Label_Progress.SetOwnFont(ui::FontFaceInstalled(u"Tahoma") ? ui::CreateFontOfHeight(u"Tahoma", Scale(kFontHeight))
                                                               : ui::CreateResizedFont(Font(), Scale(kFontHeight)));
    Relayout();
    fCloseTimer.OnTimer = [this] { CloseTimerTick(); };
    FormCreate(params);
}

TFormAutoUpdate::~TFormAutoUpdate() { Destroy(); }

void TFormAutoUpdate::FormCreate(std::span<const std::u16string> params) {
    ExePath = ui::ExecutablePath();
    RootDir = core::FolderOf(ExePath);
    Exe_Argument = std::u16string(core::FileNameOf(ExePath)) + u" /a";
    ZipURL = params.size() > 1 ? params[1] : std::u16string();
    Sha256 = params.size() > 2 ? params[2] : std::u16string();
    // A new executable left by an earlier run must never be swapped in by
    // this one.
    ui::DeleteFileIfExists(ExePath + std::u16string(core::kNewExecutableSuffix));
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
    auto* thread = new TAutoUpdateThread();
    thread->RootDir = RootDir;
    thread->ExePath = ExePath;
    thread->ZipURL = ZipURL;
    thread->Sha256 = Sha256;
    thread->Exe_Argument = Exe_Argument;
    thread->StallTimeout = std::chrono::seconds(SOMBRIX_DOWNLOAD_STALL_SECONDS);
    thread->OnMessage = [this](const std::u16string& message) { UpdateThreadMessage(message); };
    thread->OnTerminate = [this, thread] { UpdateThreadTerminate(*thread); };
    fThread = thread;
    if (!thread->Start(/*idle_priority=*/false)) {
        fThread = nullptr;  // already gone
        Fail();
    }
}

void TFormAutoUpdate::UpdateThreadMessage(const std::u16string& message) { Label_Progress.SetText(message); }

void TFormAutoUpdate::UpdateThreadTerminate(const TAutoUpdateThread& thread) {
    fThread = nullptr;
    fCloseTimer.SetEnabled(false);
    if (!thread.Succeeded()) {
        if (fClosing) {
            // Stopped because the user closed the window: no message.
            RestartApplication();
            Close();
        } else {
            Fail();
        }
        return;
    }
    if (!thread.NewExecutable()) {
        RestartApplication();  // only other files changed: the program goes on as it was
        Close();
    } else if (WriteAndRunBatch()) {
        Close();  // the batch starts the new program
    } else {
        Fail();
    }
}

void TFormAutoUpdate::Fail() {
    ui::DeleteFileIfExists(ExePath + std::u16string(core::kNewExecutableSuffix));
    ui::Application::Instance().ShowMessageBox(kFailed, MB_OK);
    RestartApplication();
    Close();
}

void TFormAutoUpdate::WaitForRunningInstance() {
    // A start while it still runs would only ask it to close and end.
    ui::WaitForProcessExit(fRunningInstance, kInstanceExitWaitMs);
    fRunningInstance.Reset();
}

void TFormAutoUpdate::RestartApplication() {
    WaitForRunningInstance();
    ui::LaunchThroughShell(Handle(), ui::LaunchRequest{u"", ExePath, u"/a"});
}

bool TFormAutoUpdate::WriteAndRunBatch() {
    WaitForRunningInstance();
    return StartUpdateSwap(ExePath);
}

bool TFormAutoUpdate::CanClose() {
    if (!fThread || fAbandoned) {
        return true;
    }
    if (!fClosing) {
        fClosing = true;
        fThread->Terminate();
        fCloseTimer.SetEnabled(true);
    }
    return false;  // the worker's end (or the timer) closes the window
}

void TFormAutoUpdate::CloseTimerTick() {
    // Files being moved into place are never cut off half-way.
    if (!fThread || fThread->Committing()) {
        return;
    }
    // The worker is stuck in a read that only its deadline ends: the process
    // ends without it, and its unfinished download goes with its handle.
    fCloseTimer.SetEnabled(false);
    fThread->OnMessage = nullptr;
    fThread->OnTerminate = nullptr;
    fThread = nullptr;
    fAbandoned = true;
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
