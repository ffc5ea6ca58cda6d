#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/update_journal.h"
#include "core/update_settling.h"

namespace ui {

// Files for a folder are first unpacked into a staging folder inside it and
// then put in place all together or not at all: a failure half-way leaves
// every file of the folder as it was.
class StagedInstall {
public:
    // root: the folder to install into; staging_name: a folder in it that
    // belongs to the installer alone, made anew with an access list for this
    // process's owner alone (whatever an earlier run left or someone planted
    // there is removed first, links never followed, unless it still holds the
    // journal of an update that a start of the program has not settled: then
    // nothing can be staged; nothing is staged either in a folder that
    // reappears before it is made, or that is not a real folder inside root).
    // Every target is checked (win32/guarded_target.h) before it is written.
    StagedInstall(std::u16string root, std::u16string_view staging_name);
    // Removes the staging folder and all it still holds, unless it was handed on.
    ~StagedInstall();
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    bool Ready() const { return fReady; }

    // Where the file for relative (under root, "\" separators) is written
    // while staged; its folder exists once this returns a path, empty when
    // it cannot be made.
    std::u16string StageFile(const std::u16string& relative);
    // A folder that must exist under root once installed.
    void AddFolder(const std::u16string& relative);
    // Where a staged file waits until the commit.
    std::u16string StagedPath(const std::u16string& relative) const;

    // Writes what the commit is about to do into the staging folder, so that
    // a later start of the program can settle it even if this process ends
    // half-way: new_version is the version that a start must be for the
    // update to count as done (empty: never, it is always undone).
    bool WriteJournal(std::u16string_view new_version);

    // Moves every staged file to its place under root, replacing what is
    // there. On any failure everything is put back as it was (files moved in
    // go back, files moved aside return, folders made are removed) and the
    // result is false. The replaced files are kept until this object goes.
    bool Commit();
    // Puts everything back as it was before a commit that succeeded, for a
    // step after it that failed.
    void Rollback();
    // Leaves the staging folder (with the replaced files and the journal) to
    // the program's next start, which settles the update.
    void HandOn() { fHandedOn = true; }

private:
    struct Placed {
        std::u16string Relative;
        bool HadOld = false;
    };
    bool Place(const std::u16string& relative, std::vector<Placed>& placed);
    void Undo(const std::vector<Placed>& placed);
    bool MakeFolders(const std::u16string& folder);
    // Whether relative may be written under root now (no link on the way, nothing outside).
    bool Guarded(const std::u16string& relative) const;

    std::u16string fRoot;
    std::u16string fStaging;
    bool fReady = false;
    bool fHandedOn = false;
    std::vector<std::u16string> fFiles;
    std::vector<std::u16string> fFolders;
    std::vector<std::u16string> fMadeFolders;  // under root, in the order made
    std::vector<Placed> fPlaced;                // by the last commit
};

// Removes a folder with everything in it; links inside are removed, never
// followed. True when it is gone.
bool RemoveFolderTree(const std::u16string& folder);

using core::StagedUpdateEnd;

// Settles the journal in root's staging folder for the running program as
// core::SettlingOf decides, and removes the staging folder unless unfinished
// or unreadable. A staging name that is no real folder inside root is
// removed (never followed) and counts as none; a file the journal names
// that lies behind a link or outside root is not touched (Unfinished).
StagedUpdateEnd SettleStagedUpdate(const std::u16string& root, std::u16string_view staging_name,
                                   const std::function<std::u16string()>& running_version);

}  // namespace ui
