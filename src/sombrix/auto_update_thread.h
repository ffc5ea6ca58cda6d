#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/release_signature.h"
#include "win32/thread.h"

namespace ui {
class ScratchFile;
class StagedInstall;
}  // namespace ui

namespace sombrix {

// Prepares an update without changing a file of the program's folder:
// fetches the signed version file itself and decides, as the version page
// does, whether it offers this build an update (a newer version, this
// channel, not expired); only then downloads the archive it names into a private scratch file, checks it against the
// digest the version file gave and unpacks every entry into a staging folder,
// all through the one handle of the scratch file, which nobody else may
// write. The entry named like the running executable becomes the
// new-executable file (the executable's path followed by "_"). Any entry that
// cannot be unpacked fails the whole update. Moving the files into place is
// the window's step, once the running instance has ended.
class TAutoUpdateThread : public ui::Thread {
public:
    TAutoUpdateThread() = default;

    enum class Outcome {
        Failed,
        FolderNotWritable,  // nothing can be written in the program's folder
        Prepared,           // every entry unpacked and waiting in the staging folder
    };

    std::u16string RootDir;  // the program's folder, no trailing separator
    std::u16string ExePath;  // the executable, its name spelled as on disk
    std::u16string Exe_Argument;
    // Where the version file is, the keys its signature is checked against,
    // and the running program's version.
    std::u16string VersionURL;
    std::vector<core::EcdsaP256PublicKey> Keys;
    std::u16string OwnVersion;
    // No byte for this long ends the download as failed.
    std::chrono::milliseconds StallTimeout{30000};

    // Runs on the UI thread for every new progress text; the owner may clear
    // it there at any time.
    std::function<void(const std::u16string& message)> OnMessage;

    void DetachCallbacks() override {
        Thread::DetachCallbacks();
        OnMessage = nullptr;
    }

    const std::u16string& MessageStr() const { return fMessageStr; }
    // Read on the UI thread, in OnTerminate.
    Outcome Result() const { return fOutcome; }
    // Whether the staged files hold a new executable.
    bool NewExecutable() const { return fNewExecutable; }
    // The staged files, for the window to move into place (once, in OnTerminate).
    std::unique_ptr<ui::StagedInstall> TakeStaging();

protected:
    void Execute() override;

private:
    ~TAutoUpdateThread() override;

    Outcome DownloadAndExtract();
    // Fetches the version file and takes its archive when it offers one.
    bool TakeOffer();
    bool Download(ui::ScratchFile& archive);
    bool ArchiveMatchesDigest(ui::ScratchFile& archive);
    bool ExtractArchive(ui::ScratchFile& archive);
    void HTTPWork(std::uint64_t received, std::optional<std::uint64_t> total);
    void SetMessageStr(std::u16string_view text);

    // What the signed file names: the archive, its digest and its size.
    std::u16string ZipURL;
    std::u16string Sha256;
    std::uint64_t fArchiveSize = 0;
    std::u16string fMessageStr;
    Outcome fOutcome = Outcome::Failed;
    bool fNewExecutable = false;
    std::unique_ptr<ui::StagedInstall> fStaging;
};

}  // namespace sombrix
