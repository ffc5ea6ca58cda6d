#pragma once
// What a fetched version file may offer, once its signature has been judged:
// the version and the notes are always shown, the update only when the maker
// signed a file that names a newer version for this very build, with the
// size of its archive, before the file's expiry. The version page and the
// updater both decide here, each against its own build and clock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/release_facts.h"
#include "core/release_signature.h"
#include "core/version_file.h"

namespace core {

enum class UpdateOffer {
    None,          // the file names no archive that could be checked
    Offered,       // "自動更新" may start it
    NotVerified,   // it names one, but the maker's signature is not there
    NotBuiltIn,    // this build has no key: it never offers an update
    NotNewer,      // signed, but not above the running version (a rollback)
    NoFacts,       // signed, but without the facts an update checks (an older release)
    OtherChannel,  // signed for the other build's channel
    Expired,       // signed, but its expiry has passed
};

// The running program, as the decision needs it.
struct InstalledBuild {
    std::u16string Version;   // its four-part version
    std::u16string Channel;   // "64bit" or "32bit"
    std::int64_t NowUtc = 0;  // seconds since 1970-01-01 UTC
};

UpdateOffer UpdateOfferOf(const VersionPageContent& content, const std::optional<ReleaseFacts>& facts,
                          ReleaseTrust trust, const InstalledBuild& build);

// The offer of a fetched file's text (ReleaseSourceOfBody's form).
UpdateOffer UpdateOfferOfSource(std::u16string_view source, ReleaseTrust trust, const InstalledBuild& build);

// Whether the start-up check opens the settings on the version page: a
// version above the running one, only from a signed file, and never one
// whose facts say it is for the other channel or expired.
bool StartupAnnounces(std::u16string_view source, ReleaseTrust trust, const InstalledBuild& build);

}  // namespace core
