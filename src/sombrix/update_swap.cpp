#include "sombrix/update_swap.h"

#include <windows.h>

#include "core/path_text.h"
#include "core/update_batch.h"
#include "win32/code_page.h"
#include "win32/file_io.h"
#include "win32/process.h"
#include "win32/wide.h"

namespace sombrix {

bool StartUpdateSwap(const std::u16string& exe_path) {
    const std::u16string_view exe_name = core::FileNameOf(exe_path);
    const std::u16string system_folder = ui::SystemFolder();
    if (exe_name.size() == exe_path.size() || system_folder.empty()) {
        return false;  // a bare name: no folder to swap it in
    }
    const std::u16string folder(core::FolderOf(exe_path));
    // The console reads the batch in its own code page: a name that does not
    // survive the trip gets no batch, rather than one that renames the wrong file.
    const auto text = ui::EncodeExactly(core::UpdateBatchText(exe_name, system_folder), ui::ConsoleCodePage());
    const std::u16string batch_path = folder + u"\\" + std::u16string(core::kUpdateBatchName);
    if (!text || ui::WriteWholeFile(batch_path, *text) != 0) {
        ::DeleteFileW(ui::W(batch_path));
        return false;
    }
    const core::BatchCommand command = core::UpdateBatchCommand(system_folder, folder);
    if (!ui::StartHidden(command.Application, command.CommandLine, command.WorkingDirectory)) {
        ::DeleteFileW(ui::W(batch_path));
        return false;
    }
    return true;
}

}  // namespace sombrix
