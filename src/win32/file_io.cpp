/*
 * Moves whole files between disk and memory in bounded steps, and resolves names to full paths. A
 * failed read gives nothing and is traced unless the file is missing; a failed write is left to
 * the caller as an error code.
 */
#include "win32/file_io.h"

#include <windows.h>

#include <algorithm>

#include "win32/trace.h"
#include "win32/unique_handle.h"
#include "win32/wide.h"

namespace ui {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::u16string& path, std::size_t max_bytes) {
    FileHandle file(::CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        // A file that is not there is an answer; one that is there but cannot
        // be read (the settings, say, which then start from the defaults) is a failure.
        const unsigned long error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            TraceError(u"ReadWholeFile " + path, error);
        }
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    // With max_bytes 20000 and full reads, the passes ask for 16384 and then 3616 bytes. The
    // caller is not told that a file was cut.
    while (bytes.size() < max_bytes) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(sizeof chunk, max_bytes - bytes.size()));
        if (!::ReadFile(file.Get(), chunk, want, &got, nullptr)) {
            const unsigned long error = ::GetLastError();
            TraceError(u"ReadWholeFile " + path, error);
            return std::nullopt;
        }
        // A successful read of zero bytes is the end of the file, so an empty file gives an empty
        // vector, not nothing.
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

unsigned long WriteWholeFile(const std::u16string& path, std::span<const std::uint8_t> bytes) {
    FileHandle file(::CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return ::GetLastError();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD wrote = 0;
        // WriteFile counts in 32 bits, so a larger span goes out in pieces of at most 1 GiB.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!::WriteFile(file.Get(), bytes.data() + done, want, &wrote, nullptr)) {
            return ::GetLastError();
        }
        done += wrote;
    }
    // Closed explicitly so that an error on closing reaches the caller.
    if (!::CloseHandle(file.Release())) {
        return ::GetLastError();
    }
    return 0;
}

std::u16string FullPathOf(const std::u16string& name) {
    wchar_t buffer[MAX_PATH * 2];
    const DWORD n = ::GetFullPathNameW(W(name), static_cast<DWORD>(std::size(buffer)), buffer, nullptr);
    // When the buffer is too small the result is the size needed, so 520 or more means there is no
    // path to use.
    if (n == 0 || n >= std::size(buffer)) {
        return name;
    }
    return U16(buffer, n);
}

}  // namespace ui
