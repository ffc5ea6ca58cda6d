#include "core/startup_role.h"

#include <string_view>

#include "core/text_compare.h"

namespace core {

StartupRole DecideStartupRole(std::span<const std::u16string> params,
                              const std::function<bool()>& another_instance_running) {
    if (IsUpdaterStart(params)) {
        return StartupRole::Update;
    }
    if (!another_instance_running()) {
        return StartupRole::Normal;
    }
    return IsUpdaterRestart(params) ? StartupRole::Yield : StartupRole::Stop;
}

StartupSwitches ParseStartupSwitches(std::span<const std::u16string> params) {
    StartupSwitches switches;
    for (const auto& param : params) {
        if (StartsWithAsciiIgnoreCase(param, u"/h")) {
            switches.HideTrayIcon = true;
        }
        if (OpensSettings(param)) {
            switches.OpenSettings = true;
        }
    }
    return switches;
}

}  // namespace core
