#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings_file_name.h"  // an update passes the settings file over
#include "core/file_identity.h"

namespace core {

// The updater's own names in the program's folder: the archive is downloaded
// under the first, never under the name the server chose, and unpacked into
// the second before anything is moved into place.
inline constexpr std::u16string_view kUpdateDownloadName = u"~sombrix-update.download";
inline constexpr std::u16string_view kUpdateStagingName = u"~sombrix-update.staging";

// The most an update archive may be: far above any release, low enough that
// a server sending without end cannot fill the disk.
inline constexpr std::uint64_t kMaxUpdateArchiveBytes = 256ull << 20;

// The progress text for a download, in the chosen language: the rounded
// percentage, a half going to the even neighbour; the kilobytes so far when
// the server did not say how many.
std::u16string DownloadProgressText(std::uint64_t received, std::optional<std::uint64_t> total);

// The names the update itself uses beside the executable exe_name, in the
// program's folder: the new executable and the old copy, the batch, the
// download and the staging folder. No archive entry may reach them, and
// only they are removed once an update is over.
std::vector<std::u16string> UpdateOwnNames(std::u16string_view exe_name);

// The files that go once an update is over or was cut off, its staging
// folder settled: the update's own names but the staging folder (which the
// settling removes, or keeps for a later one), and what versions before the
// scratch download left.
std::vector<std::u16string> UpdateLeftoverNames(std::u16string_view exe_name);

// Whether the file name of an archive URL can be offered: a plain file name
// ending in ".zip" (any case) that names none of the program's own files.
bool IsUsableArchiveName(std::u16string_view name);

// What becomes of an archive entry.
enum class EntryUse {
    Install,        // put in place under the folder
    NewExecutable,  // the executable's entry: waits beside it for the swap
    PassOver,       // the user's settings file: left as it is
};

// Where an archive entry goes, relative to the program's folder.
struct UpdateTarget {
    std::u16string RelativePath;  // "\" separators; a folder ends with "\"
    EntryUse Use = EntryUse::Install;
    bool IsFolder() const { return RelativePath.ends_with(u'\\'); }
    bool operator==(const UpdateTarget&) const = default;
};

// The target of an entry of the update for the executable exe_name (its name
// on disk). Names compare as the file system does, ignoring case: the entry
// named like the executable at the archive's root is the new executable
// (exe_name + "_"); "property.ini" at the root, as a file or as a folder,
// is passed over. Nothing when the entry must not be unpacked: a name that
// could lead outside the folder, or one of the names the update itself uses
// (the new executable and the old copy, the batch, the download and staging
// names, the executable as a folder); such an entry fails the whole update.
// Short (8.3) spellings of existing files are the caller's to catch: they
// need the file system.
std::optional<UpdateTarget> UpdateTargetOf(std::u16string_view stored_name, std::u16string_view exe_name);

// The files and folders an archive entry must never reach, whatever it calls
// them: identities, not names, so that a short 8.3 spelling or another letter
// case is caught as well.
struct ProtectedFiles {
    std::optional<FileIdentity> Executable;
    std::vector<FileIdentity> Refused;     // the update's own names
    std::optional<FileIdentity> Settings;  // passed over, never replaced
};

// Those of the executable exe_path (its name as on disk) in its folder root.
ProtectedFiles ProtectedFilesOf(std::u16string_view root, std::u16string_view exe_path,
                                const IdentityLookup& identity_of);

// What a target of UpdateTargetOf really reaches under root: each existing
// step of its path is looked up by identity. Nothing when it reaches one of
// the update's own files, or the executable other than as its new
// executable; the settings file under any spelling is passed over.
std::optional<UpdateTarget> ResolvedTarget(UpdateTarget target, std::u16string_view root, const ProtectedFiles& files,
                                           const IdentityLookup& identity_of);

}  // namespace core
