#pragma once

#include <string>

namespace sombrix {

// Writes "clearn.bat" beside the executable and starts it hidden in the
// program's folder, where it swaps the new-executable file (the executable's
// path followed by "_") into place once the old one is free and starts the
// program with "/a", or puts the old one back and starts that. False when the
// batch could not be written or started (nothing is left behind then),
// including when the executable's name does not survive the console's code
// page.
bool StartUpdateSwap(const std::u16string& exe_path);

}  // namespace sombrix
