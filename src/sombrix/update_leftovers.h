#pragma once

#include <string>

namespace sombrix {

// Removes what an update leaves beside the executable (given by its full
// path) once it is over or was cut off: the copy of the old executable, a
// new executable that was never swapped in, the batch, the download and the
// staging folder. Only these private names: nothing else of the folder is
// touched. The caller makes sure no updater works in the folder.
void RemoveUpdateLeftovers(const std::u16string& exe_path);

// The same at a start of the program, unless an updater works in the folder
// right now.
void RemoveUpdateLeftoversIfIdle(const std::u16string& exe_path);

}  // namespace sombrix
