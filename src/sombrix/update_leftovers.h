#pragma once

#include <string>

#include "core/update_settling.h"

namespace sombrix {

// Settles what an update left beside the executable (given by its full path,
// spelled as on disk) once it is over or was cut off: the files it moved in
// stay if this program (the executable's own version) is the one it installed, and
// go back otherwise; then the copy of the old executable, a new executable
// that was never swapped in, the batch, the download and the staging folder
// go (all of it stays when the journal cannot be read). Only these private names (core::UpdateLeftoverNames): nothing
// else of the folder is touched. The caller makes sure no updater works in the folder.
core::StagedUpdateEnd SettleUpdate(const std::u16string& exe_path);

// The same at a start of the program, unless an updater works in the folder
// right now (then nothing is touched and the result is None).
core::StagedUpdateEnd SettleUpdateIfIdle(const std::u16string& exe_path);

}  // namespace sombrix
