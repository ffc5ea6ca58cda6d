#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "win32/unique_handle.h"

namespace ui {

// A file written piece by piece under a temporary name beside its target and
// put in place in one step only when complete: a failure half-way leaves the
// old file (or none) rather than a broken one. The temporary is marked for
// deletion from the start, so even a process that ends mid-write leaves none.
class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(std::u16string target);
    ~ReplacingFileWriter();  // an uncommitted file is removed
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    bool Opened() const { return static_cast<bool>(fFile); }
    bool Write(std::span<const std::uint8_t> bytes);
    // Flushes the finished file and moves it onto the target (replacing it,
    // once whoever has it open lets go, for up to two seconds); false when
    // any step fails, and then the target is as it was.
    bool Commit();
    // The system error code of the first step that failed, 0 while none has.
    unsigned long Error() const { return fError; }

private:
    void Fail(unsigned long error);
    // The finished temporary onto the target, waiting out a holder of the
    // target that lets go within a moment.
    bool MoveOntoTarget() const;
    // Closes the temporary and makes sure it is gone.
    void Discard();

    std::u16string fTarget;
    std::u16string fTemporary;
    FileHandle fFile;
    bool fDeleteOnClose = false;
    unsigned long fError = 0;
};

// Creates a folder and any missing parents; true when it exists afterwards.
bool CreateFolders(const std::u16string& folder);

bool FileExists(const std::u16string& path);

// Reads a file in pieces; false when it cannot be opened or read.
bool ReadFileInPieces(const std::u16string& path, const std::function<void(std::span<const std::uint8_t>)>& piece);

}  // namespace ui
