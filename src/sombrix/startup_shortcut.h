#pragma once

#include <string>
#include <string_view>

namespace sombrix {

// The program's registration in the current user's Startup folder: a
// shortcut named after the application title that points at the program.

// The first shortcut in the Startup folder whose target begins with
// program_path (A-Z case ignored), as a full path; empty when there is none.
std::u16string FindStartupLink(std::u16string_view program_path);

// Deletes the shortcut FindStartupLink names; true when it existed and is gone.
bool DeleteStartupLink(std::u16string_view program_path);

// Writes "<Startup folder>\<title>.lnk" to program_path with the program's
// folder as working directory and these arguments; false when any step fails.
bool CreateStartupLink(std::u16string_view program_path, std::u16string_view title, std::u16string_view arguments);

}  // namespace sombrix
