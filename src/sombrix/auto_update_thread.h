#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "win32/thread.h"

namespace sombrix {

// Downloads the update archive into the program's folder, checks it against
// the digest the version file gave, and unpacks it there: the entry named
// like the running executable goes to the new-executable file (the
// executable's path followed by "_"), every other entry to its place under
// the folder, unless its name could lead outside the folder.
class TAutoUpdateThread : public ui::Thread {
public:
    TAutoUpdateThread() = default;

    std::u16string RootDir;  // the program's folder, no trailing separator
    std::u16string ExePath;
    std::u16string ZipURL;   // after the run: where the archive came from
    std::u16string Sha256;   // the archive's digest, 64 hex digits
    std::u16string Exe_Argument;

    // Runs on the UI thread for every new progress text.
    std::function<void(const std::u16string& message)> OnMessage;

    const std::u16string& MessageStr() const { return fMessageStr; }
    // Whether the archive was checked and unpacked (on the UI thread, in OnTerminate).
    bool Succeeded() const { return fSucceeded; }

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
};

// The progress text for a download: the rounded percentage, a half going to
// the even neighbour; the bytes so far when the server did not say how many.
std::u16string DownloadProgressText(std::uint64_t received, std::optional<std::uint64_t> total);

}  // namespace sombrix
