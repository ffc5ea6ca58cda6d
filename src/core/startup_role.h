#pragma once

#include <functional>
#include <span>
#include <string>

#include "core/update_names.h"

namespace core {

enum class StartupRole {
    Stop,    // another instance runs: say so, ask it to close, end
    Normal,  // the shadow engine with its tray icon
    Update,  // the self-update window
    Yield,   // started by the update while another instance runs: leave it be, end
};

// params are the command-line parameters after the program name. The update
// role is an updater's start (see IsUpdaterStart); only otherwise is
// another_instance_running asked, since asking takes the single-instance lock
// (for a start from the update, the caller waits a while before it answers).
StartupRole DecideStartupRole(std::span<const std::u16string> params,
                              const std::function<bool()>& another_instance_running);

struct StartupSwitches {
    bool HideTrayIcon = false;  // a parameter beginning with "/h", any case
    bool OpenSettings = false;  // a parameter that OpensSettings
};

StartupSwitches ParseStartupSwitches(std::span<const std::u16string> params);

}  // namespace core
