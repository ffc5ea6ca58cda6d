#include "sombrix/update_leftovers.h"

#include "core/path_text.h"
#include "core/update_plan.h"
#include "sombrix/instance_names.h"
#include "win32/named_mutex.h"
#include "win32/shell.h"
#include "win32/version_info.h"

namespace sombrix {

ui::StagedUpdateEnd SettleUpdate(const std::u16string& exe_path) {
    const std::u16string folder(core::FolderOf(exe_path));
    if (folder.empty()) {
        return ui::StagedUpdateEnd::None;
    }
    const ui::StagedUpdateEnd end =
        ui::SettleStagedUpdate(folder, core::kUpdateStagingName, [&] { return ui::GetFileVersion(exe_path); });
    // The staging folder went with the settling (or waits for a later one).
    for (const std::u16string& own : core::UpdateOwnNames(core::FileNameOf(exe_path))) {
        if (own != core::kUpdateStagingName) {
            ui::DeleteFileIfExists(core::JoinPath(folder, own));
        }
    }
    // What versions before the scratch download left.
    ui::DeleteFileIfExists(core::JoinPath(folder, std::u16string(core::kUpdateDownloadName) + u".part"));
    return end;
}

ui::StagedUpdateEnd SettleUpdateIfIdle(const std::u16string& exe_path) {
    if (ui::IsMutexHeldElsewhere(UpdaterMutexName(std::u16string(core::FolderOf(exe_path))))) {
        return ui::StagedUpdateEnd::None;
    }
    return SettleUpdate(exe_path);
}

}  // namespace sombrix
