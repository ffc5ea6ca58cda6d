#include <windows.h>

#include <memory>

#include "common/form_window_style.h"
#include "core/startup_role.h"
#include "sombrix/form_auto_update.h"
#include "sombrix/form_main.h"
#include "win32/application.h"
#include "win32/command_line.h"
#include "win32/process.h"

namespace {

constexpr wchar_t kInstanceMutexName[] = L"Kestrane_Sombrix";

// Asks a running instance to close and returns its process, for those who
// must wait for its end. A hung instance does not hang this one for good:
// after a generous wait the request is given up.
ui::KernelHandle CloseRunningInstance() {
    HWND running = ::FindWindowW(sombrix::TFormMain_Sombrix::kClassName, nullptr);
    if (!running) {
        return {};
    }
    ui::KernelHandle process = ui::ProcessOfWindow(running);
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(running, WM_CLOSE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 30000, &ignored);
    return process;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ui::Application app(u"Sombrix");
    const auto params = ui::CommandLineParameters();

    // Held, never released, until the process ends: that is what marks the
    // running instance. An abandoned mutex (a crashed instance) counts as free.
    HANDLE instance_mutex = ::CreateMutexW(nullptr, FALSE, kInstanceMutexName);
    const auto role = core::DecideStartupRole(params, [&] {
        return instance_mutex && ::WaitForSingleObject(instance_mutex, 0) == WAIT_TIMEOUT;
    });

    switch (role) {
        case core::StartupRole::Stop:
            app.ShowMessageBox(u"終了します。", MB_OK | MB_ICONINFORMATION);
            CloseRunningInstance();
            return 0;
        case core::StartupRole::Update: {
            auto form = std::make_unique<sombrix::TFormAutoUpdate>(params, CloseRunningInstance());
            form->Show();
            form->BringToFront();
            return app.Run();
        }
        case core::StartupRole::Normal: {
            auto form_window_style = std::make_unique<common::TFormWindowStyle>();
            auto form = std::make_unique<sombrix::TFormMain_Sombrix>(params, *form_window_style);
            return app.Run();
        }
    }
    return 0;
}
