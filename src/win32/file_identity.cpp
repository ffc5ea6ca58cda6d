/*
 * Answers by asking the file system instead of comparing path text: one function opens the path to
 * learn which file it reaches, the other searches for it to learn how its name is spelled.
 */
#include "win32/file_identity.h"

#include <windows.h>

#include "core/path_text.h"
#include "win32/unique_handle.h"
#include "win32/wide.h"

namespace ui {

std::optional<FileIdentity> IdentityOf(const std::u16string& path) {
    // No access asked for, every sharing allowed: looking never disturbs a
    // holder. Folders open only with backup semantics.
    const FileHandle file(::CreateFileW(W(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !::GetFileInformationByHandle(file.Get(), &info)) {
        return std::nullopt;
    }
    // The file number comes in two 32-bit halves: high 1 and low 2 give 0x100000002.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::u16string NameOnDisk(const std::u16string& path) {
    WIN32_FIND_DATAW found{};
    const FindHandle search(::FindFirstFileW(W(path), &found));
    // A wildcard would find some matching entry, whose name must not replace the pattern.
    if (!search || path.find_first_of(u"*?") != std::u16string::npos) {
        return path;
    }
    return std::u16string(core::FolderWithSeparatorOf(path)) + U16(found.cFileName);
}

}  // namespace ui
