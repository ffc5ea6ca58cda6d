#pragma once

#include <string>
#include <string_view>

namespace core {

// What a try to create a file in the program's folder, with the rights the
// program runs with, found.
enum class FolderWriteAccess {
    Writable,  // a file could be made (and was removed again)
    Denied,    // the folder's access list keeps this user out
    Failed,    // any other failure: a read-only medium, a folder that is gone
};

// Whether the version page offers to run the update as administrator: only
// where an update is offered and the folder keeps the user out. In a folder
// the user can write, an elevated updater would act on files any program of
// the user can plant; on a read-only medium elevation does not help.
bool OffersElevation(bool offers_update, FolderWriteAccess access);

// The security descriptor (SDDL) of the updater's staging folder: full access
// for owner_sid (the SID the updater's token gives the objects it makes: the
// user, or the administrators when elevated) and for the system, nothing for
// anyone else, nothing inherited from the program's folder.
std::u16string StagingFolderSecurity(std::u16string_view owner_sid);

}  // namespace core
