#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/release_signature.h"
#include "win32/http_client.h"
#include "win32/thread.h"

namespace sombrix {

// Fetches the version file on a worker thread, then its detached signature
// (FetchRelease). Set URL (and Keys) before Start; in OnTerminate (UI thread)
// URL is where the file came from after redirects, Source its text (the
// notes' lines ended by CR LF, then the facts behind a NUL when the file has
// them), or empty when the check failed, and Trust whether the maker signed
// exactly the bytes that came. The server must answer HEAD first: no GET is
// sent after a failed HEAD, for the file and for its signature alike.
class TVersionChecker : public ui::Thread {
public:
    TVersionChecker() = default;

    std::u16string URL;
    std::u16string Source;
    // The keys a signature is checked against; none: no signature is fetched
    // and nothing is trusted.
    std::vector<core::EcdsaP256PublicKey> Keys;
    core::ReleaseTrust Trust = core::ReleaseTrust::Unverified;
    // How long the server may stay silent before a request ends as failed.
    std::chrono::milliseconds StallTimeout = ui::HttpClient::kDefaultStallTimeout;

protected:
    void Execute() override;

private:
    ~TVersionChecker() override = default;
};

// Where the version file and the download page are (set when building).
std::u16string VersionFileURL();
std::u16string DownloadPageURL();
// How long the update's transfers may stall (set when building).
std::chrono::milliseconds UpdateStallTimeout();

}  // namespace sombrix
