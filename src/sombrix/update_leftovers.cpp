#include "sombrix/update_leftovers.h"

#include "core/path_text.h"
#include "core/update_plan.h"
#include "sombrix/instance_names.h"
#include "win32/named_mutex.h"
#include "win32/shell.h"
#include "win32/staged_install.h"
#include "win32/version_info.h"

namespace sombrix {

core::StagedUpdateEnd SettleUpdate(const std::u16string& exe_path) {
    const std::u16string folder(core::FolderOf(exe_path));
    if (folder.empty()) {
        return core::StagedUpdateEnd::None;
    }
    const core::StagedUpdateEnd end =
        ui::SettleStagedUpdate(folder, core::kUpdateStagingName, [&] { return ui::GetFileVersion(exe_path); });
    if (end == core::StagedUpdateEnd::Unreadable) {
        return end;  // which program is the new one is unknown: the old copy stays too
    }
    for (const std::u16string& name : core::UpdateLeftoverNames(core::FileNameOf(exe_path))) {
        ui::DeleteFileIfExists(core::JoinPath(folder, name));
    }
    return end;
}

core::StagedUpdateEnd SettleUpdateIfIdle(const std::u16string& exe_path) {
    if (ui::IsMutexHeldElsewhere(UpdaterMutexName(std::u16string(core::FolderOf(exe_path))))) {
        return core::StagedUpdateEnd::None;
    }
    return SettleUpdate(exe_path);
}

}  // namespace sombrix
