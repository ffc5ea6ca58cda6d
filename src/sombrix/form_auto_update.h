#pragma once

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "core/update_run.h"
#include "sombrix/update_swap.h"
#include "win32/form.h"
#include "win32/label.h"
#include "win32/named_mutex.h"
#include "win32/private_message.h"
#include "win32/timer.h"
#include "win32/unique_handle.h"
#include "win32/worker_link.h"

namespace ui {
class StagedInstall;
}

namespace sombrix {

class TAutoUpdateThread;

// The update process's window. The order of the run, its waits and its ends
// are core::UpdateRun's; the window feeds it its timer's ticks and what it
// saw, and does what it answers: ask the running instance to close, run the
// worker that prepares the update, prove the batch, move the files into
// place, start the swap, end. The window answers throughout: every wait is a
// timer's.
class TFormAutoUpdate : public ui::Form {
public:
    static constexpr wchar_t kClassName[] = L"TFormAutoUpdate";

    // params: an updater's start (core::IsUpdaterStart). Nothing of them is
    // read: what is installed comes from the signed version file that the
    // worker fetches itself.
    explicit TFormAutoUpdate(std::span<const std::u16string> params);
    ~TFormAutoUpdate() override;

    ui::Label Label_Progress;

private:
    void FormCreate();
    void FormActivate();
    void UpdateThreadMessage(const std::u16string& message);
    void UpdateThreadTerminate(TAutoUpdateThread& thread);
    void PollTick();
    void CloseTimerTick();
    void Perform(const core::UpdateSteps& steps);
    void Perform(const core::UpdateStep& step);
    // The actions that report whether they worked.
    bool StartWorker();
    bool Install();
    bool ProveBatch();
    bool InstallForSwap();
    bool StartSwap();
    void AskRunningInstancesToClose();
    void End(const core::UpdateEnd& end);
    void RestartApplication();
    bool CanClose() override;
    void Layout(int width, int height) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    std::u16string RootDir;
    std::u16string ExePath;
    std::u16string Exe_Argument;
    const ui::PrivateMessage fStartWorker;
    ui::WorkerLink<TAutoUpdateThread> fThread;

    core::UpdateRun fRun;
    ui::NamedMutex fInstance;
    std::set<HWND> fAskedToClose;
    std::unique_ptr<ui::StagedInstall> fStaging;
    std::optional<UpdateSwap> fSwap;
    ui::KernelHandle fCheck;
    ui::Timer fPollTimer{static_cast<unsigned>(core::UpdateRun::kPollIntervalMs)};
    ui::Timer fCloseTimer{static_cast<unsigned>(core::UpdateRun::kWorkerStopWaitMs)};
};

}  // namespace sombrix
