#pragma once

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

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

// The update process's window. Its worker prepares the update while the
// running instance closes; once that instance has ended (its single-instance
// mutex is ours, so none starts meanwhile), the window proves the batch,
// moves the files into place and starts the batch that swaps in the new
// executable. Any failure before that leaves every file of the folder as it
// was, says so, and starts the program again as it was. The window answers
// throughout: every wait is a timer's.
class TFormAutoUpdate : public ui::Form {
public:
    static constexpr wchar_t kClassName[] = L"TFormAutoUpdate";

    // params: "/update", the archive URL, the archive's SHA-256.
    explicit TFormAutoUpdate(std::span<const std::u16string> params);
    ~TFormAutoUpdate() override;

    std::u16string ZipURL;
    std::u16string Sha256;

    ui::Label Label_Progress;

private:
    enum class Stage { Preparing, Checking, Done };

    void FormCreate(std::span<const std::u16string> params);
    void FormActivate();
    void UpdateThreadMessage(const std::u16string& message);
    void UpdateThreadTerminate(TAutoUpdateThread& thread);
    void PollTick();
    void AskRunningInstancesToClose();
    void BeginSwap();
    void FinishSwap(unsigned long check_exit_code);
    void Fail(const std::u16string& reason = {});
    void Abort();
    void RestartApplication();
    void CloseTimerTick();
    bool CanClose() override;
    void Layout(int width, int height) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    std::u16string RootDir;
    std::u16string ExePath;
    std::u16string Exe_Argument;
    bool fActivated = false;
    const ui::PrivateMessage fStartWorker;
    ui::WorkerLink<TAutoUpdateThread> fThread;

    Stage fStage = Stage::Preparing;
    ui::NamedMutex fInstance;
    std::set<HWND> fAskedToClose;
    unsigned long long fPreparedAt = 0;  // tick count when the worker finished; 0 before
    std::unique_ptr<ui::StagedInstall> fStaging;
    bool fNewExecutable = false;
    std::optional<UpdateSwap> fSwap;
    ui::KernelHandle fCheck;
    unsigned long long fCheckStartedAt = 0;
    ui::Timer fPollTimer{100};

    // Closing while the worker runs: it is asked to stop, and given a second.
    ui::Timer fCloseTimer{1000};
    bool fClosing = false;
    bool fAbandoned = false;
};

}  // namespace sombrix
