#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/update_journal.h"

namespace core {

// How an update handed on by its staging folder was settled.
enum class StagedUpdateEnd {
    None,        // no journal: nothing was moved in (whatever is there can go)
    Done,        // the program runs as the new version: the replaced files went
    Undone,      // everything the update moved in went back
    Unfinished,  // some of it could not go back yet (a file held): kept for the next start
    Unreadable,  // a journal that cannot be read: nothing is touched, the staging folder stays
};

// What a start does with the journal it finds in the staging folder.
enum class Settling {
    Forget,  // none: nothing was moved in before it was written
    Keep,    // this program is the version it installed: the update is done
    Undo,    // anything else: every file goes back
    Leave,   // one that cannot be read: its staging folder may hold the only copies of replaced files
};

// journal_found: a journal file stands in the staging folder; journal: what
// it says, nothing when it cannot be read or decoded. running_version is
// asked only when there is a journal (most starts find none).
Settling SettlingOf(bool journal_found, const std::optional<UpdateJournal>& journal,
                    const std::function<std::u16string()>& running_version);

// What undoing does for one file the journal names.
enum class FileUndo {
    PutOldBack,     // the file it replaced was kept aside: it returns over the new one
    RemoveMovedIn,  // moved in with nothing before it
    LeaveAsIs,      // never moved in (still staged), or not there
};
FileUndo FileUndoOf(bool old_kept, bool still_staged, bool target_exists);

// How the settling ended; complete: every file of an undo went back.
StagedUpdateEnd SettledEnd(Settling settling, bool complete);

// Whether the start that the update made says the update failed: what it
// moved in went back, or is still to go back.
bool UpdateDidNotTake(StagedUpdateEnd end);

}  // namespace core
