#include "win32/staged_install.h"

#include <windows.h>

#include <algorithm>

#include "core/path_text.h"
#include "win32/directory_listing.h"
#include "win32/file_io.h"
#include "win32/file_writer.h"
#include "win32/wide.h"

namespace ui {

namespace {
constexpr char16_t kNewFolder[] = u"\\new\\";
constexpr char16_t kOldFolder[] = u"\\old\\";

// Every path here is the root and names joined with backslashes (zip entries
// come through core::SafeRelativePath): no '/' to tell the separators apart.
std::u16string ParentOf(const std::u16string& path) { return std::u16string(core::FolderOf(path)); }

bool IsFolder(const std::u16string& path) {
    const DWORD attributes = ::GetFileAttributesW(W(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Exists(const std::u16string& path) {
    return ::GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES;
}

bool Move(const std::u16string& from, const std::u16string& to) {
    return ::MoveFileExW(W(from), W(to), MOVEFILE_WRITE_THROUGH) != FALSE;
}
}  // namespace

bool RemoveFolderTree(const std::u16string& folder) {
    const DWORD attributes = ::GetFileAttributesW(W(folder));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // A file, or a link that must go without what it points at.
        ::SetFileAttributesW(W(folder), FILE_ATTRIBUTE_NORMAL);
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ::RemoveDirectoryW(W(folder)) != FALSE
                                                       : ::DeleteFileW(W(folder)) != FALSE;
    }
    for (const std::u16string& name : NamesIn(folder, u"*")) {
        RemoveFolderTree(folder + u"\\" + name);
    }
    return ::RemoveDirectoryW(W(folder)) != FALSE;
}

StagedInstall::StagedInstall(std::u16string root, std::u16string_view staging_name)
    : fRoot(std::move(root)), fStaging(fRoot + u"\\" + std::u16string(staging_name)) {
    if (Exists(fStaging + u"\\" + core::kUpdateJournalName)) {
        fHandedOn = true;  // another update's, still to be settled: not ours to remove
        return;
    }
    RemoveFolderTree(fStaging);
    fReady = CreateFolders(fStaging + u"\\new") && CreateFolders(fStaging + u"\\old");
}

StagedInstall::~StagedInstall() {
    if (!fHandedOn) {
        RemoveFolderTree(fStaging);
    }
}

std::u16string StagedInstall::StagedPath(const std::u16string& relative) const {
    return fStaging + kNewFolder + relative;
}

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
        for (std::u16string part = folder; !part.empty(); part = ParentOf(part)) {
            if (!IsFolder(fRoot + u"\\" + part)) {
                chain.push_back(part);
            }
        }
        for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
            if (std::find(journal.NewFolders.begin(), journal.NewFolders.end(), *step) == journal.NewFolders.end()) {
                journal.NewFolders.push_back(*step);
            }
        }
    }
    ReplacingFileWriter file(fStaging + u"\\" + core::kUpdateJournalName);
    return fReady && file.Write(core::EncodeUpdateJournal(journal)) && file.Commit();
}

std::u16string StagedInstall::StageFile(const std::u16string& relative) {
    const std::u16string staged = fStaging + kNewFolder + relative;
    if (!fReady || !CreateFolders(ParentOf(staged))) {
        return {};
    }
    if (std::find(fFiles.begin(), fFiles.end(), relative) == fFiles.end()) {
        fFiles.push_back(relative);
    }
    return staged;
}

void StagedInstall::AddFolder(const std::u16string& relative) {
    std::u16string folder = relative;
    while (!folder.empty() && folder.back() == u'\\') {
        folder.pop_back();
    }
    if (!folder.empty()) {
        fFolders.push_back(folder);
    }
}

bool StagedInstall::MakeFolders(const std::u16string& folder) {
    if (folder.size() <= fRoot.size() || IsFolder(folder)) {
        return IsFolder(folder);
    }
    if (!MakeFolders(ParentOf(folder))) {
        return false;
    }
    if (!::CreateDirectoryW(W(folder), nullptr)) {
        return false;
    }
    fMadeFolders.push_back(folder);
    return true;
}

bool StagedInstall::Place(const std::u16string& relative, std::vector<Placed>& placed) {
    const std::u16string target = fRoot + u"\\" + relative;
    const std::u16string staged = fStaging + kNewFolder + relative;
    if (!MakeFolders(ParentOf(target)) || IsFolder(target)) {
        return false;
    }
    Placed step{relative, Exists(target)};
    // The old file is moved aside rather than overwritten, so it can return.
    if (step.HadOld) {
        const std::u16string backup = fStaging + kOldFolder + relative;
        if (!CreateFolders(ParentOf(backup)) || !Move(target, backup)) {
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
        const std::u16string target = fRoot + u"\\" + step->Relative;
        Move(target, fStaging + kNewFolder + step->Relative);
        if (step->HadOld) {
            Move(fStaging + kOldFolder + step->Relative, target);
        }
    }
    for (auto folder = fMadeFolders.rbegin(); folder != fMadeFolders.rend(); ++folder) {
        ::RemoveDirectoryW(W(*folder));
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
        ok = ok && MakeFolders(fRoot + u"\\" + folder);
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
    Undo(fPlaced);
    fPlaced.clear();
}

StagedUpdateEnd SettleStagedUpdate(const std::u16string& root, std::u16string_view staging_name,
                                   const std::function<std::u16string()>& running_version) {
    const std::u16string staging = root + u"\\" + std::u16string(staging_name);
    const auto bytes = ReadWholeFile(staging + u"\\" + core::kUpdateJournalName, 1u << 20);
    const auto journal = bytes ? core::DecodeUpdateJournal(*bytes) : std::nullopt;
    if (!journal) {
        // Nothing was moved in before the journal was written.
        RemoveFolderTree(staging);
        return StagedUpdateEnd::None;
    }
    if (!journal->NewVersion.empty() && journal->NewVersion == running_version()) {
        RemoveFolderTree(staging);
        return StagedUpdateEnd::Done;
    }
    // Backwards, so that a file comes back before the folder it lives in goes.
    bool complete = true;
    for (auto file = journal->Files.rbegin(); file != journal->Files.rend(); ++file) {
        const std::u16string target = root + u"\\" + *file;
        const std::u16string old = staging + kOldFolder + *file;
        if (Exists(old)) {
            complete = ::MoveFileExW(W(old), W(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) && complete;
        } else if (!Exists(staging + kNewFolder + *file) && Exists(target)) {
            complete = ::DeleteFileW(W(target)) && complete;  // moved in, with nothing before it
        }
    }
    for (auto folder = journal->NewFolders.rbegin(); folder != journal->NewFolders.rend(); ++folder) {
        ::RemoveDirectoryW(W(root + u"\\" + *folder));
    }
    if (!complete) {
        return StagedUpdateEnd::Unfinished;
    }
    RemoveFolderTree(staging);
    return StagedUpdateEnd::Undone;
}

}  // namespace ui
