#include "win32/staged_install.h"

#include <windows.h>

#include <algorithm>

#include "core/path_text.h"
#include "win32/directory_listing.h"
#include "win32/file_io.h"
#include "win32/file_writer.h"
#include "win32/guarded_target.h"
#include "win32/owner_only_folder.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
// The separators are part of the constants, so a relative path is appended directly: staging +
// "\new\" + "bin\a.dll".
constexpr char16_t kNewFolder[] = u"\\new\\";
constexpr char16_t kOldFolder[] = u"\\old\\";

// Every path here is the root and names joined with backslashes (zip entries
// come through core::SafeRelativePath): no '/' to tell the separators apart.
std::u16string ParentOf(const std::u16string& path) { return std::u16string(core::FolderOf(path)); }

bool IsFolder(const std::u16string& path) {
    const DWORD attributes = ::GetFileAttributesW(W(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// True for folders as well as files; a path whose attributes cannot be read counts as missing.
bool Exists(const std::u16string& path) {
    return ::GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES;
}

// No replace flag is given, so the move fails when something already stands at the destination.
// Callers must clear it first; Place and Undo order their steps by this.
bool Move(const std::u16string& from, const std::u16string& to) {
    if (!::MoveFileExW(W(from), W(to), MOVEFILE_WRITE_THROUGH)) {
        const unsigned long error = ::GetLastError();
        TraceError(u"MoveFileExW " + from + u" -> " + to, error);
        return false;
    }
    return true;
}

// A folder the update made or staged that stays behind is harmless, but
// the trace says why it stayed.
void RemoveEmptyFolder(const std::u16string& folder) {
    if (!::RemoveDirectoryW(W(folder))) {
        const unsigned long error = ::GetLastError();
        TraceError(u"RemoveDirectoryW " + folder, error);
    }
}
}  // namespace

bool RemoveFolderTree(const std::u16string& folder) {
    const DWORD attributes = ::GetFileAttributesW(W(folder));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    bool removed = false;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // A file, or a link that must go without what it points at (its
        // attributes would be the target's).
        if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            ::SetFileAttributesW(W(folder), FILE_ATTRIBUTE_NORMAL);
        }
        removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(W(folder)) != FALSE
                                                          : ::DeleteFileW(W(folder)) != FALSE;
    } else {
        for (const std::u16string& name : NamesIn(folder, u"*")) {
            RemoveFolderTree(core::JoinPath(folder, name));
        }
        removed = ::RemoveDirectoryW(W(folder)) != FALSE;
    }
    if (!removed) {
        const unsigned long error = ::GetLastError();
        TraceError(u"RemoveFolderTree " + folder, error);
    }
    return removed;
}

StagedInstall::StagedInstall(std::u16string root, std::u16string_view staging_name)
    : fRoot(std::move(root)), fStaging(core::JoinPath(fRoot, staging_name)) {
    if (Exists(core::JoinPath(fStaging, core::kUpdateJournalName))) {
        fHandedOn = true;  // another update's, still to be settled: not ours to remove
        Trace(u"StagedInstall " + fStaging, u"holds an update still to be settled");
        return;
    }
    // Whatever stands under the name (an earlier run's folder, or a file or a
    // link that someone planted) goes, a link without what it points at; the
    // folder is then made anew, and only by us: if something appeared again
    // meanwhile, the creation fails and nothing is staged.
    RemoveFolderTree(fStaging);
    if (!CreateOwnerOnlyFolder(fStaging)) {
        fHandedOn = true;  // not ours: left as it is
        return;
    }
    const GuardedTarget staging(fRoot, std::u16string(staging_name));
    if (!staging.Safe() || !IsFolder(fStaging)) {
        staging.TraceRefusal(u"StagedInstall " + fStaging);
        return;
    }
    // Each with its own list too, where the system does not pass them on.
    fReady = CreateOwnerOnlyFolder(core::JoinPath(fStaging, u"new")) &&
             CreateOwnerOnlyFolder(core::JoinPath(fStaging, u"old"));
}

StagedInstall::~StagedInstall() {
    if (!fHandedOn) {
        RemoveFolderTree(fStaging);
    }
}

std::u16string StagedInstall::StagedPath(const std::u16string& relative) const {
    return fStaging + kNewFolder + relative;
}

// Must run after the last file and folder is staged and before Commit: it lists the folders
// missing under root at this moment, and once the commit has made them they would no longer be
// recorded.
bool StagedInstall::WriteJournal(std::u16string_view new_version) {
    core::UpdateJournal journal;
    journal.NewVersion = std::u16string(new_version);
    journal.Files = fFiles;
    // Every folder the commit would have to make, parents first.
    std::vector<std::u16string> wanted = fFolders;
    for (const std::u16string& file : fFiles) {
        wanted.push_back(ParentOf(file));
    }
    for (const std::u16string& folder : wanted) {
        std::vector<std::u16string> chain;
        // Climbs from the folder to the root, so missing parts are found deepest first. With just
        // "a" present, "a\b\c" collects "a\b\c" and "a\b"; the reversed loop below records "a\b"
        // before "a\b\c".
        for (std::u16string part = folder; !part.empty(); part = ParentOf(part)) {
            if (!IsFolder(core::JoinPath(fRoot, part))) {
                chain.push_back(part);
            }
        }
        for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
            // Files often share a folder; listing it once means that settling tries to remove it
            // once.
            if (std::find(journal.NewFolders.begin(), journal.NewFolders.end(), *step) == journal.NewFolders.end()) {
                journal.NewFolders.push_back(*step);
            }
        }
    }
    ReplacingFileWriter file(core::JoinPath(fStaging, core::kUpdateJournalName));
    return fReady && file.Write(core::EncodeUpdateJournal(journal)) && file.Commit();
}

std::u16string StagedInstall::StageFile(const std::u16string& relative) {
    const std::u16string staged = fStaging + kNewFolder + relative;
    if (!fReady) {
        return {};
    }
    if (!CreateFolders(ParentOf(staged))) {
        const unsigned long error = ::GetLastError();
        TraceError(u"StagedInstall: CreateFolders " + ParentOf(staged), error);
        return {};
    }
    // A path asked for twice is recorded once. A second entry would make Commit place the same
    // file again, find nothing staged and fail the whole commit.
    if (std::find(fFiles.begin(), fFiles.end(), relative) == fFiles.end()) {
        fFiles.push_back(relative);
    }
    return staged;
}

void StagedInstall::AddFolder(const std::u16string& relative) {
    std::u16string folder = relative;
    // Zip entries for folders end in a separator: "docs\" is kept as "docs", and a name of nothing
    // but backslashes is dropped.
    while (!folder.empty() && folder.back() == u'\\') {
        folder.pop_back();
    }
    if (!folder.empty()) {
        fFolders.push_back(folder);
    }
}

bool StagedInstall::Guarded(const std::u16string& relative) const {
    const GuardedTarget guard(fRoot, relative);
    if (!guard.Safe()) {
        guard.TraceRefusal(u"StagedInstall " + core::JoinPath(fRoot, relative));
    }
    return guard.Safe();
}

// Creates missing parents first by recursion. A path no longer than the root is the root itself or
// above it; that is not created, just tested.
bool StagedInstall::MakeFolders(const std::u16string& folder) {
    if (folder.size() <= fRoot.size() || IsFolder(folder)) {
        return IsFolder(folder);
    }
    if (!MakeFolders(ParentOf(folder))) {
        return false;
    }
    if (!::CreateDirectoryW(W(folder), nullptr)) {
        const unsigned long error = ::GetLastError();
        TraceError(u"CreateDirectoryW " + folder, error);
        return false;
    }
    // Folders that already existed are not recorded, so an undo leaves them alone.
    fMadeFolders.push_back(folder);
    return true;
}

bool StagedInstall::Place(const std::u16string& relative, std::vector<Placed>& placed) {
    const std::u16string target = core::JoinPath(fRoot, relative);
    const std::u16string staged = fStaging + kNewFolder + relative;
    // Checked before the folders on the way are made, and again, held, for the moves.
    if (!Guarded(relative) || !MakeFolders(ParentOf(target))) {
        return false;
    }
    const GuardedTarget guard(fRoot, relative);
    if (!guard.Safe()) {
        guard.TraceRefusal(u"StagedInstall " + target);
        return false;
    }
    if (IsFolder(target)) {
        Trace(u"StagedInstall " + target, u"a folder stands where the file goes");
        return false;
    }
    Placed step{relative, Exists(target)};
    // The old file is moved aside rather than overwritten, so it can return.
    if (step.HadOld) {
        const std::u16string backup = fStaging + kOldFolder + relative;
        if (!CreateFolders(ParentOf(backup))) {
            const unsigned long error = ::GetLastError();
            TraceError(u"StagedInstall: CreateFolders " + ParentOf(backup), error);
            return false;
        }
        if (!Move(target, backup)) {
            return false;
        }
    }
    if (!Move(staged, target)) {
        if (step.HadOld) {
            Move(fStaging + kOldFolder + relative, target);
        }
        return false;
    }
    placed.push_back(step);
    return true;
}

void StagedInstall::Undo(const std::vector<Placed>& placed) {
    for (auto step = placed.rbegin(); step != placed.rend(); ++step) {
        const std::u16string target = core::JoinPath(fRoot, step->Relative);
        const GuardedTarget guard(fRoot, step->Relative);
        if (!guard.Safe()) {
            guard.TraceRefusal(u"StagedInstall: undoing " + target);
            continue;
        }
        Move(target, fStaging + kNewFolder + step->Relative);
        if (step->HadOld) {
            Move(fStaging + kOldFolder + step->Relative, target);
        }
    }
    for (auto folder = fMadeFolders.rbegin(); folder != fMadeFolders.rend(); ++folder) {
        RemoveEmptyFolder(*folder);
    }
    fMadeFolders.clear();
}

bool StagedInstall::Commit() {
    if (!fReady) {
        return false;
    }
    std::vector<Placed> placed;
    bool ok = true;
    for (const std::u16string& folder : fFolders) {
        ok = ok && Guarded(folder) && MakeFolders(core::JoinPath(fRoot, folder));
    }
    for (const std::u16string& file : fFiles) {
        ok = ok && Place(file, placed);
    }
    if (!ok) {
        Undo(placed);
    } else {
        fPlaced = std::move(placed);
    }
    return ok;
}

void StagedInstall::Rollback() {
    // Clearing the list afterwards makes a second rollback do nothing.
    Undo(fPlaced);
    fPlaced.clear();
}

StagedUpdateEnd SettleStagedUpdate(const std::u16string& root, std::u16string_view staging_name,
                                   const std::function<std::u16string()>& running_version) {
    const std::u16string staging = core::JoinPath(root, staging_name);
    const core::PathStep step = PathStepOf(staging);
    if (!step.Exists) {
        return StagedUpdateEnd::None;
    }
    const GuardedTarget own(root, std::u16string(staging_name));
    if (!own.Safe() || !IsFolder(staging)) {
        // Not a folder of ours (a link, a file): nothing it names is acted
        // on; the name alone goes, never what a link points at.
        own.TraceRefusal(u"Settling an update: " + staging);
        RemoveFolderTree(staging);
        return StagedUpdateEnd::None;
    }
    const std::u16string journal_path = core::JoinPath(staging, core::kUpdateJournalName);
    const bool journal_found = Exists(journal_path);
    const auto bytes = journal_found ? ReadWholeFile(journal_path, 1u << 20) : std::nullopt;
    const auto journal = bytes ? core::DecodeUpdateJournal(*bytes) : std::nullopt;
    const core::Settling settling = core::SettlingOf(journal_found, journal, running_version);
    if (settling == core::Settling::Leave) {
        // The replaced files may have no other copy than the one kept there.
        Trace(u"Settling an update: " + journal_path, u"cannot be read; the staging folder stays as it is");
        return core::SettledEnd(settling, false);
    }
    if (settling != core::Settling::Undo) {
        RemoveFolderTree(staging);
        return core::SettledEnd(settling, true);
    }
    // Backwards, so that a file comes back before the folder it lives in goes.
    bool complete = true;
    for (auto file = journal->Files.rbegin(); file != journal->Files.rend(); ++file) {
        const std::u16string target = core::JoinPath(root, *file);
        const std::u16string old = staging + kOldFolder + *file;
        // Neither end of a move may lead out through a link: a journal is
        // only as trustworthy as the folder it was found in.
        const GuardedTarget guard(root, *file);
        const GuardedTarget kept(staging, u"old\\" + *file);
        if (!guard.Safe() || !kept.Safe()) {
            guard.TraceRefusal(u"Settling an update: " + target);
            kept.TraceRefusal(u"Settling an update: " + old);
            complete = false;
            continue;
        }
        const bool old_kept = Exists(old);
        switch (core::FileUndoOf(old_kept, !old_kept && Exists(staging + kNewFolder + *file),
                                 !old_kept && Exists(target))) {
            case core::FileUndo::PutOldBack:
                if (!::MoveFileExW(W(old), W(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                    const unsigned long error = ::GetLastError();
                    TraceError(u"Settling an update: MoveFileExW " + old + u" -> " + target, error);
                    complete = false;
                }
                break;
            case core::FileUndo::RemoveMovedIn:
                if (!::DeleteFileW(W(target))) {
                    const unsigned long error = ::GetLastError();
                    TraceError(u"Settling an update: DeleteFileW " + target, error);
                    complete = false;
                }
                break;
            case core::FileUndo::LeaveAsIs:
                break;
        }
    }
    for (auto folder = journal->NewFolders.rbegin(); folder != journal->NewFolders.rend(); ++folder) {
        const GuardedTarget guard(root, *folder);
        if (guard.Safe()) {
            RemoveEmptyFolder(core::JoinPath(root, *folder));
        } else {
            guard.TraceRefusal(u"Settling an update: " + core::JoinPath(root, *folder));
            complete = false;
        }
    }
    const StagedUpdateEnd end = core::SettledEnd(settling, complete);
    if (end != StagedUpdateEnd::Unfinished) {
        RemoveFolderTree(staging);
    }
    return end;
}

}  // namespace ui
