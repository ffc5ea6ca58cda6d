#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace core {

// Which file or folder a path names, whatever spelling reaches it (another
// letter case, a short 8.3 name, a link): the volume and the file's number.
struct FileIdentity {
    std::uint32_t Volume = 0;
    std::uint64_t Index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Looks a path up on the file system: nothing when it names nothing (or
// cannot be looked at).
using IdentityLookup = std::function<std::optional<FileIdentity>(const std::u16string& path)>;

}  // namespace core
