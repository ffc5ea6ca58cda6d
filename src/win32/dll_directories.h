#pragma once

namespace ui {

// From here on every DLL the process loads by name (the delay-loaded
// imports among them) is looked up in the system folder only, never beside
// the program. Called first thing in a program.
void KeepDllsToSystemFolder();

}  // namespace ui
