#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "win32/unique_handle.h"

namespace sombrix {

// The batch "clearn.bat" beside the executable, which swaps the new-executable
// file (the executable's path followed by "_") into place once the old one is
// free and starts the program, or keeps or puts back the old one and starts
// that. Everything that can fail is done before the update changes a file:
// the batch is written and run once as a dry run, which proves that the
// command interpreter finds it, stands in the program's folder and reads the
// program's name right. Only then are the files moved in and the swap started.
class UpdateSwap {
public:
    // exe_path: the executable, its name spelled as on disk.
    explicit UpdateSwap(std::u16string exe_path);
    // A batch that was written and not started goes again.
    ~UpdateSwap();
    UpdateSwap(const UpdateSwap&) = delete;
    UpdateSwap& operator=(const UpdateSwap&) = delete;

    // Writes the batch and holds it open until this object goes (readable,
    // never writable, renamable or deletable by anyone), so the dry run and
    // the swap run the very bytes written, even in a folder that every
    // program of the user can write. False when the executable's name cannot
    // be spelled in the console's code page (the batch would rename another
    // file), the file cannot be written, or it was replaced before the hold.
    bool Write();
    // Starts the dry run; the process to wait for, empty when it could not start.
    ui::KernelHandle StartCheck() const;
    // Whether a dry run that ended with this code proved the batch.
    static bool CheckPassed(unsigned long exit_code);
    // Starts the swap for real, hidden, not waiting; false when it could not
    // start (the batch is removed then).
    bool Start();
    // Removes a written batch that will not be started.
    void Discard();

private:
    ui::KernelHandle StartBatch(const std::u16string& argument) const;
    bool WriteAndHold(const std::vector<std::uint8_t>& text);

    std::u16string fExePath;
    std::u16string fBatchPath;
    bool fWritten = false;
    ui::FileHandle fHeld;
};

}  // namespace sombrix
