#pragma once

#include <optional>
#include <string>

#include "core/file_identity.h"

namespace ui {

using core::FileIdentity;

// Nothing when the path names nothing (or cannot be looked at).
std::optional<FileIdentity> IdentityOf(const std::u16string& path);

// The path with its last part spelled as it stands on disk (letter case,
// long name): "C:\App\sombrix.EXE" gives "C:\App\Sombrix.exe". The path as
// given when it names nothing.
std::u16string NameOnDisk(const std::u16string& path);

}  // namespace ui
