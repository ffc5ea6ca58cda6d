#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "win32/thread.h"

namespace sombrix {

// Downloads the update archive into the program's folder under a private
// name, checks it against the digest the version file gave, unpacks every
// entry into a staging folder and only then moves them all into place: the
// entry named like the running executable becomes the new-executable file
// (the executable's path followed by "_"), every other entry goes to its
// place under the folder. Any entry that cannot be unpacked fails the whole
// update and leaves the folder as it was.
class TAutoUpdateThread : public ui::Thread {
public:
    TAutoUpdateThread() = default;

    std::u16string RootDir;  // the program's folder, no trailing separator
    std::u16string ExePath;
    std::u16string ZipURL;   // after the run: where the archive came from
    std::u16string Sha256;   // the archive's digest, 64 hex digits
    std::u16string Exe_Argument;
    // No byte for this long ends the download as failed.
    std::chrono::milliseconds StallTimeout{30000};

    // Runs on the UI thread for every new progress text; the owner may clear
    // it there at any time.
    std::function<void(const std::u16string& message)> OnMessage;

    const std::u16string& MessageStr() const { return fMessageStr; }
    // Whether the archive was checked and all of it put in place (read on the
    // UI thread, in OnTerminate).
    bool Succeeded() const { return fSucceeded; }
    // Whether this run put a new executable beside the old one.
    bool NewExecutable() const { return fNewExecutable; }
    // While the unpacked files are moved into place the process must not end.
    bool Committing() const { return fCommitting.load(); }

protected:
    void Execute() override;

private:
    ~TAutoUpdateThread() override = default;

    bool DownloadAndExtract();
    bool Download(const std::u16string& archive_path);
    bool ArchiveMatchesDigest(const std::u16string& archive_path);
    bool ExtractArchive(const std::u16string& archive_path);
    void HTTPWork(std::uint64_t received, std::optional<std::uint64_t> total);
    void SetMessageStr(const std::u16string& text);

    std::u16string fMessageStr;
    bool fSucceeded = false;
    bool fNewExecutable = false;
    std::atomic<bool> fCommitting{false};
};

// The progress text for a download: the rounded percentage, a half going to
// the even neighbour; the bytes so far when the server did not say how many.
std::u16string DownloadProgressText(std::uint64_t received, std::optional<std::uint64_t> total);

}  // namespace sombrix
