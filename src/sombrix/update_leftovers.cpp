#include "sombrix/update_leftovers.h"

#include "core/path_text.h"
#include "core/update_batch.h"
#include "core/update_plan.h"
#include "sombrix/instance_names.h"
#include "win32/named_mutex.h"
#include "win32/shell.h"

namespace sombrix {

ui::StagedUpdateEnd SettleUpdate(const std::u16string& exe_path, std::u16string_view running_version) {
    const std::u16string folder(core::FolderOf(exe_path));
    if (folder.empty()) {
        return ui::StagedUpdateEnd::None;
    }
    const ui::StagedUpdateEnd end = ui::SettleStagedUpdate(folder, core::kUpdateStagingName, running_version);
    for (const std::u16string& file :
         {exe_path + std::u16string(core::kNewExecutableSuffix), exe_path + std::u16string(core::kOldCopySuffix),
          folder + u"\\" + std::u16string(core::kUpdateBatchName),
          folder + u"\\" + std::u16string(core::kUpdateDownloadName),
          folder + u"\\" + std::u16string(core::kUpdateDownloadName) + u".part"}) {
        ui::DeleteFileIfExists(file);
    }
    return end;
}

ui::StagedUpdateEnd SettleUpdateIfIdle(const std::u16string& exe_path, std::u16string_view running_version) {
    if (ui::IsMutexHeldElsewhere(UpdaterMutexName(std::u16string(core::FolderOf(exe_path))))) {
        return ui::StagedUpdateEnd::None;
    }
    return SettleUpdate(exe_path, running_version);
}

}  // namespace sombrix
