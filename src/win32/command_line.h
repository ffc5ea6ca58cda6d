#pragma once

#include <string>
#include <vector>

namespace ui {

// The process's parameters after the program name, split and unquoted by the
// platform's ordinary rules.
std::vector<std::u16string> CommandLineParameters();

}  // namespace ui
