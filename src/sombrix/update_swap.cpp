#include "sombrix/update_swap.h"

#include <windows.h>

#include "core/update_batch.h"
#include "win32/code_page.h"
#include "win32/file_io.h"
#include "win32/process.h"
#include "win32/wide.h"

namespace sombrix {

bool StartUpdateSwap(const std::u16string& exe_path) {
    const size_t separator = exe_path.find_last_of(u'\\');
    const std::u16string system_folder = ui::SystemFolder();
    if (separator == std::u16string::npos || system_folder.empty()) {
        return false;
    }
    const std::u16string folder = exe_path.substr(0, separator);
    // The console reads the batch in its own code page: a name that does not
    // survive the trip gets no batch, rather than one that renames the wrong file.
    const auto text =
        ui::EncodeExactly(core::UpdateBatchText(exe_path.substr(separator + 1), system_folder), ui::ConsoleCodePage());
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
