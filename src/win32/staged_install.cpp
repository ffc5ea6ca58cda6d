#include "win32/staged_install.h"

#include <windows.h>

#include <algorithm>

#include "core/path_text.h"
#include "win32/directory_listing.h"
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
    RemoveFolderTree(fStaging);
    fReady = CreateFolders(fStaging + u"\\new") && CreateFolders(fStaging + u"\\old");
}

StagedInstall::~StagedInstall() {
    RemoveFolderTree(fStaging);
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

}  // namespace ui
