#include <windows.h>

#include <memory>
#include <optional>

#include "common/form_window_style.h"
#include "core/path_text.h"
#include "core/startup_role.h"
#include "core/text.h"
#include "core/update_settling.h"
#include "sombrix/form_auto_update.h"
#include "sombrix/form_main.h"
#include "sombrix/instance_names.h"
#include "sombrix/update_leftovers.h"
#include "win32/application.h"
#include "win32/dll_directories.h"
#include "win32/command_line.h"
#include "win32/file_identity.h"
#include "win32/file_io.h"
#include "win32/named_mutex.h"
#include "win32/process_rights.h"
#include "win32/shell_hand_over.h"
#include "win32/user_language.h"
#include "win32/version_info.h"

namespace {

// How long a start from the update waits for the instance that ran it (the
// updater, or the instance it was closing) to end.
constexpr unsigned long kRestartInstanceWaitMs = 60000;

// Asks a running instance to close. A hung instance does not hang this one
// for good: after a generous wait the request is given up.
void CloseRunningInstance() {
    HWND running = ::FindWindowW(sombrix::TFormMain_Sombrix::kClassName, nullptr);
    if (!running) {
        return;
    }
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(running, WM_CLOSE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, 30000, &ignored);
}

// An update that moved files in is settled once a program runs: kept if this
// is its new version, undone otherwise (and said so right after the update);
// the old copy it kept, and whatever it left, go.
void SettleAfterUpdate(ui::Application& app, bool from_updater) {
    const std::u16string exe = ui::NameOnDisk(ui::ExecutablePath());
    const auto update = sombrix::SettleUpdateIfIdle(exe);
    if (from_updater && core::UpdateDidNotTake(update)) {
        app.ShowMessageBox(core::Text(core::TextId::UpdateFailed), MB_OK);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    ui::KeepDllsToSystemFolder();  // before anything loads a DLL
    // Before any window or thread: every text is read from here on.
    core::SetLanguage(ui::LanguageOfUser());
    ui::Application app(u"Sombrix");
    const auto params = ui::CommandLineParameters();

    // Owned, never released, until the process ends: that is what marks the
    // running instance. An abandoned mutex (a crashed instance) counts as free.
    // Made only when asked: a start that hands itself to the shell never
    // makes it, so the start it handed over finds none of its making.
    std::optional<ui::NamedMutex> instance_mutex;
    const bool from_updater = core::IsUpdaterRestart(params);
    const auto another_instance_running = [&] {
        instance_mutex.emplace(sombrix::kInstanceMutexName);
        // One this start may not open is an instance run as administrator.
        return (instance_mutex->Valid() || instance_mutex->Refused()) &&
               !instance_mutex->TryAcquire(from_updater ? kRestartInstanceWaitMs : 0);
    };
    const ui::SystemProcessRights rights;
    auto role = core::DecideStartupRole(params, rights, another_instance_running);

    bool settled = false;
    if (role == core::StartupRole::HandOver) {
        // The update is settled here, with the rights that can remove what it
        // left in a protected folder; the start handed over finds it done.
        SettleAfterUpdate(app, from_updater);
        settled = true;
        const bool handed =
            ui::StartThroughDesktopShell(ui::ExecutablePath(), core::HandOverParameters(), ui::FullPathOf(u"."));
        role = core::RoleAfterHandOver(handed, another_instance_running);
    }

    switch (role) {
        case core::StartupRole::Stop:
            app.ShowMessageBox(core::Text(core::TextId::SombrixClosing), MB_OK | MB_ICONINFORMATION);
            CloseRunningInstance();
            return 0;
        case core::StartupRole::Yield:
        case core::StartupRole::HandOver:
            return 0;
        case core::StartupRole::Update: {
            // One updater per program folder: a second one (a double click)
            // ends quietly and leaves the first one's files alone.
            const std::u16string exe = ui::ExecutablePath();
            ui::NamedMutex updater_mutex(sombrix::UpdaterMutexName(std::u16string(core::FolderOf(exe))));
            if ((updater_mutex.Valid() || updater_mutex.Refused()) && !updater_mutex.TryAcquire(0)) {
                return 0;
            }
            auto form = std::make_unique<sombrix::TFormAutoUpdate>(params);
            form->Show();
            form->BringToFront();
            return app.Run();
        }
        case core::StartupRole::Normal: {
            if (!settled) {
                SettleAfterUpdate(app, from_updater);
            }
            auto form_window_style = std::make_unique<common::TFormWindowStyle>();
            auto form = std::make_unique<sombrix::TFormMain_Sombrix>(params, *form_window_style);
            return app.Run();
        }
    }
    return 0;
}
