#pragma once

#include <string>

namespace sombrix {

// Held by the instance that runs the shadows, and by the updater while it
// works, so that no instance runs while the program's files change.
inline constexpr char16_t kInstanceMutexName[] = u"Kestrane_Sombrix";

// The mutex that lets one updater at a time work in a program folder: the
// folder's name, folded to upper case, hashed into the mutex's name (a
// mutex name holds no backslash).
std::u16string UpdaterMutexName(const std::u16string& program_folder);

}  // namespace sombrix
