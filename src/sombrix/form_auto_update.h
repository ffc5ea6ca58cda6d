#pragma once

#include <span>
#include <string>

#include "win32/form.h"
#include "win32/label.h"
#include "win32/private_message.h"
#include "win32/timer.h"
#include "win32/unique_handle.h"

namespace sombrix {

class TAutoUpdateThread;

// The update process's window: shows the worker's progress, then starts the
// batch that swaps in the new executable, or reports a failed update and
// starts the program again as it was.
class TFormAutoUpdate : public ui::Form {
public:
    static constexpr wchar_t kClassName[] = L"TFormAutoUpdate";

    // params: "/update", the archive URL, the archive's SHA-256.
    // running_instance: the instance that was asked to close (may be empty);
    // nothing starts the program again before it has ended.
    TFormAutoUpdate(std::span<const std::u16string> params, ui::KernelHandle running_instance);
    ~TFormAutoUpdate() override;

    std::u16string ZipURL;
    std::u16string Sha256;

    ui::Label Label_Progress;

private:
    void FormCreate(std::span<const std::u16string> params);
    void FormActivate();
    void UpdateThreadMessage(const std::u16string& message);
    void UpdateThreadTerminate(const TAutoUpdateThread& thread);
    void Fail();
    void RestartApplication();
    bool WriteAndRunBatch();
    void WaitForRunningInstance();
    void CloseTimerTick();
    bool CanClose() override;
    void Layout(int width, int height) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    std::u16string RootDir;
    std::u16string ExePath;
    std::u16string Exe_Argument;
    bool fActivated = false;
    const ui::PrivateMessage fStartWorker;
    TAutoUpdateThread* fThread = nullptr;  // frees itself after UpdateThreadTerminate
    ui::KernelHandle fRunningInstance;
    // Closing while the worker runs: it is asked to stop, and given a second.
    ui::Timer fCloseTimer{1000};
    bool fClosing = false;
    bool fAbandoned = false;
};

}  // namespace sombrix
