/*
 * Turns the command line into a role for the process and a pair of switches. The role depends on
 * the parameters and, unless the first one asks for the update, on a callback that looks for
 * another instance; the switches are read from the parameters alone.
 */
#include "core/startup_role.h"

#include <string_view>

#include "core/update_batch.h"

namespace core {

namespace {
constexpr std::u16string_view kUpdateSwitch = u"/update";

// Only param is folded, and only A-Z, so prefix must already be lower case: "/Hide" matches "/h",
// but nothing with a capital would match "/H".
bool StartsWithLowerCased(std::u16string_view param, std::u16string_view prefix) {
    if (param.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = param[i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}
}  // namespace

bool IsUpdaterRestart(std::span<const std::u16string> params) {
    for (const auto& param : params) {
        // The equal length turns the prefix test into a whole match.
        if (param.size() == kRestartSwitch.size() && StartsWithLowerCased(param, kRestartSwitch)) {
            return true;
        }
    }
    return false;
}

StartupRole DecideStartupRole(std::span<const std::u16string> params,
                              const std::function<bool()>& another_instance_running) {
    if (!params.empty() && params[0] == kUpdateSwitch) {
        return StartupRole::Update;
    }
    if (!another_instance_running()) {
        return StartupRole::Normal;
    }
    // With no other instance, a restart has already become Normal above.
    return IsUpdaterRestart(params) ? StartupRole::Yield : StartupRole::Stop;
}

StartupSwitches ParseStartupSwitches(std::span<const std::u16string> params) {
    StartupSwitches switches;
    for (const auto& param : params) {
        if (StartsWithLowerCased(param, u"/h")) {
            switches.HideTrayIcon = true;
        }
        if (StartsWithLowerCased(param, u"/a")) {
            switches.OpenSettings = true;
        }
    }
    return switches;
}

}  // namespace core
