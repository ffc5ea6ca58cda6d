/*
 * Serves reads at any offset from one open file, whose size is taken once at opening. ReadAt
 * checks the range against that size before ReadFileAt seeks and reads.
 */
#include "win32/file_source.h"

#include <windows.h>

#include <algorithm>

#include "win32/wide.h"

namespace ui {

// Sharing for reading alone keeps others from opening the file for writing meanwhile, so the
// stored size stays valid.
FileSource::FileSource(const std::u16string& path)
    : fFile(::CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr)) {
    LARGE_INTEGER size{};
    if (fFile && ::GetFileSizeEx(fFile.Get(), &size)) {
        fSize = static_cast<std::uint64_t>(size.QuadPart);
    }
}

bool ReadFileAt(HANDLE file, std::uint64_t offset, std::span<std::uint8_t> out) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) {
        return false;
    }
    while (!out.empty()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size(), 1u << 30));
        if (!::ReadFile(file, out.data(), want, &got, nullptr) || got == 0) {
            return false;
        }
        out = out.subspan(got);
    }
    return true;
}

bool FileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    // Subtracting avoids overflow in offset plus length: with size 100 and offset 90, 10 bytes
    // pass and 11 are refused.
    return fFile && offset <= fSize && out.size() <= fSize - offset && ReadFileAt(fFile.Get(), offset, out);
}

}  // namespace ui
