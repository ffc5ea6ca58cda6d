#pragma once

#include <string>

namespace sombrix {

// The full path of the "property.ini" that this run reads and writes. It is
// the current directory's wherever that holds the file or can take one, so a
// portable copy keeps its settings beside it. Only an install folder that the
// user may not write (one under "Program Files") sends them to the user's own
// %APPDATA%\Sombrix. A run as administrator chooses as the user's normal runs
// would (core::ChooseSettingsPlace), so it never leaves them a file they
// cannot save. Chosen once, at load, so the save goes where the load read
// from.
std::u16string ChooseSettingsFile();

}  // namespace sombrix
