#include "win32/file_writer.h"

#include <windows.h>

#include <algorithm>

#include "win32/wide.h"

namespace ui {

ReplacingFileWriter::ReplacingFileWriter(std::u16string target)
    : fTarget(std::move(target)), fTemporary(fTarget + u".part") {
    fFile.Reset(::CreateFileW(W(fTemporary), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

ReplacingFileWriter::~ReplacingFileWriter() {
    if (fFile) {
        fFile.Reset();
        ::DeleteFileW(W(fTemporary));
    }
}

bool ReplacingFileWriter::Write(std::span<const std::uint8_t> bytes) {
    while (fFile && !fFailed && !bytes.empty()) {
        DWORD wrote = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(fFile.Get(), bytes.data(), want, &wrote, nullptr) || wrote == 0) {
            fFailed = true;
        }
        bytes = bytes.subspan(wrote);
    }
    return fFile && !fFailed;
}

bool ReplacingFileWriter::Commit() {
    if (!fFile || fFailed) {
        return false;
    }
    const bool closed = ::CloseHandle(fFile.Release()) != FALSE;
    if (closed &&
        ::MoveFileExW(W(fTemporary), W(fTarget), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    ::DeleteFileW(W(fTemporary));
    return false;
}

bool CreateFolders(const std::u16string& folder) {
    if (folder.empty()) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(W(folder));
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    const size_t separator = folder.find_last_of(u"\\/");
    if (separator != std::u16string::npos && separator > 0) {
        const std::u16string parent = folder.substr(0, separator);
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
