#pragma once

#include <string>

#include "win32/thread.h"

namespace sombrix {

// Fetches the version file on a worker thread. Set URL before Start; in
// OnTerminate (UI thread) URL is where the file came from after redirects and
// Source its text, every line ended by CR LF, or empty when the check failed.
// The server must answer HEAD first: no GET is sent after a failed HEAD.
class TVersionChecker : public ui::Thread {
public:
    TVersionChecker() = default;

    std::u16string URL;
    std::u16string Source;

protected:
    void Execute() override;

private:
    ~TVersionChecker() override = default;
};

// Where the version file and the download page are (set when building).
std::u16string VersionFileURL();
std::u16string DownloadPageURL();

}  // namespace sombrix
