#include "core/startup_role.h"

#include <string_view>

#include "core/text_compare.h"

namespace core {

namespace {
bool IsHandedOver(std::span<const std::u16string> params) {
    for (const auto& param : params) {
        if (param.size() == kHandedOverSwitch.size() && StartsWithAsciiIgnoreCase(param, kHandedOverSwitch)) {
            return true;
        }
    }
    return false;
}
}  // namespace

StartupRole DecideStartupRole(std::span<const std::u16string> params, const ProcessRights& rights,
                              const std::function<bool()>& another_instance_running) {
    if (IsUpdaterStart(params)) {
        return StartupRole::Update;
    }
    if (IsUpdaterRestart(params) && !IsHandedOver(params) && rights.Elevated()) {
        return StartupRole::HandOver;
    }
    if (!another_instance_running()) {
        return StartupRole::Normal;
    }
    return IsUpdaterRestart(params) ? StartupRole::Yield : StartupRole::Stop;
}

std::u16string HandOverParameters() {
    return RestartParameters() + u" " + std::u16string(kHandedOverSwitch);
}

StartupRole RoleAfterHandOver(bool handed, const std::function<bool()>& another_instance_running) {
    if (handed) {
        return StartupRole::Yield;
    }
    return another_instance_running() ? StartupRole::Yield : StartupRole::Normal;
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
