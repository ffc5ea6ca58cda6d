#include "core/update_names.h"

#include "core/path_text.h"
#include "core/text_compare.h"
#include "core/update_batch.h"

namespace core {

std::u16string UpdaterParameters() {
    return std::u16string(kUpdateSwitch);
}

bool IsUpdaterStart(std::span<const std::u16string> params) {
    return !params.empty() && params[0] == kUpdateSwitch;
}

std::u16string RestartParameters() {
    return std::u16string(kOpenSettingsSwitch) + u" " + std::u16string(kRestartSwitch);
}

bool IsUpdaterRestart(std::span<const std::u16string> params) {
    for (const auto& param : params) {
        if (param.size() == kRestartSwitch.size() && StartsWithAsciiIgnoreCase(param, kRestartSwitch)) {
            return true;
        }
    }
    return false;
}

bool OpensSettings(std::u16string_view param) {
    return StartsWithAsciiIgnoreCase(param, kOpenSettingsSwitch);
}

UpdateNames::UpdateNames(std::u16string exe_path) : fExePath(std::move(exe_path)) {}

std::u16string_view UpdateNames::Folder() const {
    return FolderOf(fExePath);
}

std::u16string_view UpdateNames::ExeName() const {
    return FileNameOf(fExePath);
}

std::u16string UpdateNames::NewExecutableName() const {
    return std::u16string(ExeName()) + std::u16string(kNewExecutableSuffix);
}

std::u16string UpdateNames::BatchPath() const {
    return std::u16string(FolderWithSeparatorOf(fExePath)) + std::u16string(kUpdateBatchName);
}

std::u16string UpdateNames::Exe_Argument() const {
    return std::u16string(ExeName()) + u" " + std::u16string(kOpenSettingsSwitch);
}

}  // namespace core
