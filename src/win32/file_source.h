#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/zip_archive.h"
#include "win32/unique_handle.h"

namespace ui {

// Reads exactly out.size() bytes of an open file at offset; false when the
// file ends before or the read fails.
bool ReadFileAt(HANDLE file, std::uint64_t offset, std::span<std::uint8_t> out);

// A file read at any offset, for the archive reader.
class FileSource : public core::RandomAccessSource {
public:
    explicit FileSource(const std::u16string& path);

    bool Opened() const { return static_cast<bool>(fFile); }
    std::uint64_t Size() const override { return fSize; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    FileHandle fFile;
    std::uint64_t fSize = 0;
};

}  // namespace ui
