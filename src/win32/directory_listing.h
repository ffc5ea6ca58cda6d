#pragma once

#include <string>
#include <vector>

namespace ui {

// The names (not paths) of the files and folders in folder that match
// pattern ("*.lnk", "*"), in the order the file system gives them, without
// "." and "..". Empty when the folder is missing or nothing matches.
std::vector<std::u16string> NamesIn(const std::u16string& folder, const std::u16string& pattern);

}  // namespace ui
