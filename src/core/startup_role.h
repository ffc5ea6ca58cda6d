#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/process_rights.h"
#include "core/update_names.h"

namespace core {

enum class StartupRole {
    Stop,      // another instance runs: say so, ask it to close, end
    Normal,    // the shadow engine with its tray icon
    Update,    // the self-update window
    Yield,     // started by the update while another instance runs (or the shell's start
               // took over from this one): leave it be, end
    HandOver,  // started by the update with administrator rights: settle the update,
               // hand this start to the user's shell (see HandOverParameters), then
               // RoleAfterHandOver
};

// params are the command-line parameters after the program name. The update
// role is an updater's start (see IsUpdaterStart). A start from the update
// that runs elevated (an updater run as administrator starts the batch, which
// starts the program) hands itself over, so the program keeps the user's
// normal rights; the start it handed over is never handed on again. Only
// otherwise is another_instance_running asked, since asking takes the
// single-instance lock (for a start from the update, the caller waits a while
// before it answers); the start handed over waits for it in its turn.
StartupRole DecideStartupRole(std::span<const std::u16string> params, const ProcessRights& rights,
                              const std::function<bool()>& another_instance_running);

// The switch that marks the start handed to the shell (not "/h" or "/a",
// which mean other things).
inline constexpr std::u16string_view kHandedOverSwitch = u"/fromshell";
// The parameters of the start handed to the shell: the update's restart, marked.
std::u16string HandOverParameters();

// What the elevated start does once the shell took its start (handed) or
// could not: then it runs itself, as the update's start would, rather than
// leave the user without the program they had; its settings stay where the
// user's own runs keep them (ChooseSettingsPlace).
StartupRole RoleAfterHandOver(bool handed, const std::function<bool()>& another_instance_running);

struct StartupSwitches {
    bool HideTrayIcon = false;  // a parameter beginning with "/h", any case
    bool OpenSettings = false;  // a parameter that OpensSettings
};

StartupSwitches ParseStartupSwitches(std::span<const std::u16string> params);

}  // namespace core
