#include "sombrix/update_leftovers.h"

#include "core/path_text.h"
#include "core/update_batch.h"
#include "core/update_plan.h"
#include "sombrix/instance_names.h"
#include "win32/named_mutex.h"
#include "win32/shell.h"
#include "win32/staged_install.h"

namespace sombrix {

void RemoveUpdateLeftovers(const std::u16string& exe_path) {
    const std::u16string folder(core::FolderWithSeparatorOf(exe_path));
    if (folder.empty()) {
        return;
    }
    for (const std::u16string& file :
         {exe_path + std::u16string(core::kNewExecutableSuffix), exe_path + std::u16string(core::kOldCopySuffix),
          folder + std::u16string(core::kUpdateBatchName), folder + std::u16string(core::kUpdateDownloadName),
          folder + std::u16string(core::kUpdateDownloadName) + u".part"}) {
        ui::DeleteFileIfExists(file);
    }
    ui::RemoveFolderTree(folder + std::u16string(core::kUpdateStagingName));
}

void RemoveUpdateLeftoversIfIdle(const std::u16string& exe_path) {
    if (!ui::IsMutexHeldElsewhere(UpdaterMutexName(std::u16string(core::FolderOf(exe_path))))) {
        RemoveUpdateLeftovers(exe_path);
    }
}

}  // namespace sombrix
