#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The updater's own names in the program's folder: the archive is downloaded
// under the first, never under the name the server chose, and unpacked into
// the second before anything is moved into place.
inline constexpr std::u16string_view kUpdateDownloadName = u"~sombrix-update.download";
inline constexpr std::u16string_view kUpdateStagingName = u"~sombrix-update.staging";

// The most an update archive may be: far above any release, low enough that
// a server sending without end cannot fill the disk.
inline constexpr std::uint64_t kMaxUpdateArchiveBytes = 256ull << 20;

// Whether the file name of an archive URL can be offered: a plain file name
// ending in ".zip" (any case) that names none of the program's own files.
bool IsUsableArchiveName(std::u16string_view name);

// Where an archive entry goes, relative to the program's folder.
struct UpdateTarget {
    std::u16string RelativePath;  // "\" separators; a folder ends with "\"
    bool NewExecutable = false;   // the executable's entry: waits beside it for the swap
    bool IsFolder() const { return RelativePath.ends_with(u'\\'); }
    bool operator==(const UpdateTarget&) const = default;
};

// The target of an entry of the update for the executable exe_name. The
// entry stored exactly as exe_name at the archive's root is the new
// executable (exe_name + "_"). Nothing when the entry must not be unpacked:
// a name that could lead outside the folder, the executable under another
// letter case (the running file), or one of the names the update itself
// uses (the new and moved-aside executables, the batch, the download and
// staging names); such an entry fails the whole update.
std::optional<UpdateTarget> UpdateTargetOf(std::u16string_view stored_name, std::u16string_view exe_name);

}  // namespace core
