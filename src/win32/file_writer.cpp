#include "win32/file_writer.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "core/path_text.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {

// The mark that makes the system remove the file when its last handle closes,
// whatever way the process ends.
bool MarkForDeletion(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// A file that someone has open cannot be replaced: a scanner that looks at
// the old file, or another program that reads it, holds it for a moment.
bool HeldForAMoment(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

constexpr ULONGLONG kHeldTargetWaitMs = 2000;
constexpr DWORD kHeldTargetPauseMs = 10;

}  // namespace

bool ReplacingFileWriter::MoveOntoTarget() const {
    const ULONGLONG until = ::GetTickCount64() + kHeldTargetWaitMs;
    for (;;) {
        if (::MoveFileExW(W(fTemporary), W(fTarget), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        const DWORD error = ::GetLastError();
        if (!HeldForAMoment(error) || ::GetTickCount64() > until) {
            ::SetLastError(error);
            return false;
        }
        ::Sleep(kHeldTargetPauseMs);
    }
}

ReplacingFileWriter::ReplacingFileWriter(std::u16string target)
    : fTarget(std::move(target)), fTemporary(fTarget + u".part") {
    fFile.Reset(::CreateFileW(W(fTemporary), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!fFile) {
        Fail(::GetLastError());
        return;
    }
    // A file system that refuses the mark still gets the file removed by name
    // when we give up on it; only a killed process would leave it then.
    fDeleteOnClose = MarkForDeletion(fFile.Get(), true);
}

ReplacingFileWriter::~ReplacingFileWriter() {
    Discard();
}

void ReplacingFileWriter::Fail(unsigned long error) {
    if (fError == 0) {
        fError = error != 0 ? error : ERROR_GEN_FAILURE;
        // Not every caller can show Error(): the save as the session ends has nobody to tell.
        TraceError(u"ReplacingFileWriter " + fTarget, fError);
    }
}

void ReplacingFileWriter::Discard() {
    if (!fFile) {
        return;
    }
    fFile.Reset();
    if (!fDeleteOnClose) {
        ::DeleteFileW(W(fTemporary));
    }
}

bool ReplacingFileWriter::Write(std::span<const std::uint8_t> bytes) {
    while (fFile && fError == 0 && !bytes.empty()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(fFile.Get(), bytes.data(), want, &wrote, nullptr)) {
            Fail(::GetLastError());
        } else if (wrote == 0) {
            Fail(ERROR_WRITE_FAULT);
        }
        bytes = bytes.subspan(wrote);
    }
    return fFile && fError == 0;
}

bool ReplacingFileWriter::Commit() {
    if (!fFile) {
        Fail(ERROR_INVALID_HANDLE);  // never opened, or committed already
        return false;
    }
    if (fError == 0 && !::FlushFileBuffers(fFile.Get())) {
        Fail(::GetLastError());
    }
    // Until the move, the only copy of the new content is the temporary: it
    // must now outlive its handle.
    if (fError == 0 && fDeleteOnClose && !MarkForDeletion(fFile.Get(), false)) {
        Fail(::GetLastError());
    }
    if (fError != 0) {
        Discard();
        return false;
    }
    fDeleteOnClose = false;
    if (!::CloseHandle(fFile.Release())) {
        Fail(::GetLastError());
    } else if (!MoveOntoTarget()) {
        Fail(::GetLastError());
    }
    if (fError != 0) {
        ::DeleteFileW(W(fTemporary));
        return false;
    }
    return true;
}

bool CreateFolders(const std::u16string& folder) {
    if (folder.empty()) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(W(folder));
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    // A bare name, or one right under the root ("\a"), has no parent to make.
    const std::u16string parent(core::FolderOf(folder));
    if (!parent.empty()) {
        if (!(parent.size() == 2 && parent[1] == u':') && !CreateFolders(parent)) {
            return false;
        }
    }
    return ::CreateDirectoryW(W(folder), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

bool FileExists(const std::u16string& path) {
    const DWORD attributes = ::GetFileAttributesW(W(path));
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadFileInPieces(const std::u16string& path, const std::function<void(std::span<const std::uint8_t>)>& piece) {
    FileHandle file(::CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return false;
    }
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        piece(std::span<const std::uint8_t>(buffer, got));
    }
}

}  // namespace ui
