#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/zip_archive.h"
#include "win32/unique_handle.h"

namespace ui {

// A private working file: written, then read back through the same handle,
// which nobody else may open while it lives (no sharing at all), and which
// the system removes when the handle closes, whatever way the process ends.
// What was checked is therefore what is read.
class ScratchFile : public core::RandomAccessSource {
public:
    // Replaces any file of that name that nobody holds.
    explicit ScratchFile(const std::u16string& path);

    bool Opened() const { return static_cast<bool>(fFile); }
    // The system error code of the open, 0 when it opened.
    unsigned long OpenError() const { return fOpenError; }

    // Appends bytes; false when the disk refused them.
    bool Append(std::span<const std::uint8_t> bytes);

    std::uint64_t Size() const override { return fSize; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    FileHandle fFile;
    unsigned long fOpenError = 0;
    std::uint64_t fSize = 0;
};

}  // namespace ui
