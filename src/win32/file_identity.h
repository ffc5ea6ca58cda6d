#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ui {

// Which file or folder a path names, whatever spelling reaches it (another
// letter case, a short 8.3 name, a link): the volume and the file's number.
struct FileIdentity {
    std::uint32_t Volume = 0;
    std::uint64_t Index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Nothing when the path names nothing (or cannot be looked at).
std::optional<FileIdentity> IdentityOf(const std::u16string& path);

// The path with its last part spelled as it stands on disk (letter case,
// long name): "C:\App\sombrix.EXE" gives "C:\App\Sombrix.exe". The path as
// given when it names nothing.
std::u16string NameOnDisk(const std::u16string& path);

}  // namespace ui
