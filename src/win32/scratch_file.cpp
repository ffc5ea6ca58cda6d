/*
 * Keeps a temporary file whose logical end is fSize, not the system's file pointer. Appending
 * seeks to that end before it writes, and a read is checked against it before the disk is touched,
 * so the two can alternate on one handle.
 */
#include "win32/scratch_file.h"

#include <windows.h>

#include <algorithm>

#include "win32/file_source.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
bool Seek(HANDLE file, std::uint64_t offset) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != FALSE;
}
}  // namespace

ScratchFile::ScratchFile(const std::u16string& path)
    : fFile(::CreateFileW(W(path), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr)) {
    if (!fFile) {
        fOpenError = ::GetLastError();
    }
}

bool ScratchFile::Append(std::span<const std::uint8_t> bytes) {
    if (!fFile) {
        return false;
    }
    if (!Seek(fFile.Get(), fSize)) {
        TraceError(u"ScratchFile: seek", ::GetLastError());
        return false;
    }
    while (!bytes.empty()) {
        DWORD wrote = 0;
        // WriteFile takes a 32-bit count, so a larger span goes out in pieces of at most 1 GiB:
        // 2.5 GiB takes at least three calls.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        const bool written = ::WriteFile(fFile.Get(), bytes.data(), want, &wrote, nullptr) != FALSE;
        // A write that succeeds with zero bytes must stop here too, or the loop would not end; it
        // has no error code, so 0 is traced.
        if (!written || wrote == 0) {
            TraceError(u"ScratchFile: WriteFile", written ? 0 : ::GetLastError());
            return false;
        }
        // Counted piece by piece: after a later failure fSize still covers what reached the file.
        fSize += wrote;
        bytes = bytes.subspan(wrote);
    }
    return true;
}

bool ScratchFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Written as a subtraction so that a huge offset cannot overflow a sum. With fSize 100 and
    // offset 90, 10 bytes pass and 11 are refused.
    if (!fFile || offset > fSize || out.size() > fSize - offset) {
        return false;
    }
    if (!ReadFileAt(fFile.Get(), offset, out)) {
        TraceError(u"ScratchFile: read", ::GetLastError());
        return false;
    }
    return true;
}

}  // namespace ui
