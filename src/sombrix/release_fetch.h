#pragma once
// Fetching the signed version file: the one way the version page, the
// start-up check and the updater learn what the maker offers.

#include <chrono>
#include <span>
#include <string>

#include "core/release_signature.h"
#include "core/transfer_budget.h"
#include "core/update_offer.h"

namespace sombrix {

struct FetchedRelease {
    // Where the file came from after redirects.
    std::u16string URL;
    // Its text as core::ReleaseSourceOfBody gives it; empty when the check failed.
    std::u16string Source;
    // Whether the maker signed exactly the bytes that came.
    core::ReleaseTrust Trust = core::ReleaseTrust::Unverified;
};

// HEAD then GET of the version file at url, then of its detached signature
// beside where it came from (none is asked for when there is no key). Each
// of the two has the check's deadline and rate (CheckLimits); the server
// must answer HEAD first: no GET is sent after a failed HEAD.
FetchedRelease FetchRelease(std::u16string_view url, std::span<const core::EcdsaP256PublicKey> keys,
                            std::chrono::milliseconds stall_timeout);

// This build as the offer is decided for it: its version, its channel and
// the time now.
core::InstalledBuild ThisBuild(std::u16string version);
// "64bit" or "32bit": the channel whose archives this build installs.
std::u16string_view ThisChannel();

// The deadlines and rates, set when building: of the version file and of
// its signature, each; of the archive's download.
core::TransferLimits CheckLimits();
core::TransferLimits DownloadLimits();

}  // namespace sombrix
