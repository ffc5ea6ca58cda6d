#pragma once

#include <string>

namespace ui {

// Starts a program through the desktop's own shell (Explorer), so it runs
// with the shell's rights, the user's normal ones, whatever this process
// has: file with parameters, in directory. True when the shell took the
// start; false without a desktop shell to ask (another shell, none, or one
// that answers no such object). COM must be initialised on this thread.
bool StartThroughDesktopShell(const std::u16string& file, const std::u16string& parameters,
                              const std::u16string& directory);

}  // namespace ui
