#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "win32/unique_handle.h"

namespace ui {

// A file written piece by piece under a temporary name beside its target and
// put in place only when complete: a failure half-way leaves the old file
// (or none) rather than a broken one.
class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(std::u16string target);
    ~ReplacingFileWriter();  // an uncommitted file is removed
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    bool Opened() const { return static_cast<bool>(fFile); }
    bool Write(std::span<const std::uint8_t> bytes);
    // Moves the finished file onto the target (replacing it); false when that fails.
    bool Commit();

private:
    std::u16string fTarget;
    std::u16string fTemporary;
    FileHandle fFile;
    bool fFailed = false;
};

// Creates a folder and any missing parents; true when it exists afterwards.
bool CreateFolders(const std::u16string& folder);

bool FileExists(const std::u16string& path);

// Reads a file in pieces; false when it cannot be opened or read.
bool ReadFileInPieces(const std::u16string& path, const std::function<void(std::span<const std::uint8_t>)>& piece);

}  // namespace ui
