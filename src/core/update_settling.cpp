#include "core/update_settling.h"

namespace core {

Settling SettlingOf(bool journal_found, const std::optional<UpdateJournal>& journal,
                    const std::function<std::u16string()>& running_version) {
    if (!journal_found) {
        return Settling::Forget;
    }
    if (!journal) {
        return Settling::Leave;
    }
    // A journal without a version is never done: it was always to be undone.
    if (!journal->NewVersion.empty() && journal->NewVersion == running_version()) {
        return Settling::Keep;
    }
    return Settling::Undo;
}

FileUndo FileUndoOf(bool old_kept, bool still_staged, bool target_exists) {
    if (old_kept) {
        return FileUndo::PutOldBack;
    }
    if (!still_staged && target_exists) {
        return FileUndo::RemoveMovedIn;
    }
    return FileUndo::LeaveAsIs;
}

StagedUpdateEnd SettledEnd(Settling settling, bool complete) {
    switch (settling) {
        case Settling::Forget:
            return StagedUpdateEnd::None;
        case Settling::Keep:
            return StagedUpdateEnd::Done;
        case Settling::Leave:
            return StagedUpdateEnd::Unreadable;
        case Settling::Undo:
            break;
    }
    return complete ? StagedUpdateEnd::Undone : StagedUpdateEnd::Unfinished;
}

bool UpdateDidNotTake(StagedUpdateEnd end) {
    return end == StagedUpdateEnd::Undone || end == StagedUpdateEnd::Unfinished || end == StagedUpdateEnd::Unreadable;
}

}  // namespace core
