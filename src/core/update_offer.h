#pragma once
// What a fetched version file may offer, once its signature has been judged:
// the version and the notes are always shown, the update only when the maker
// signed the file.

#include <string_view>

#include "core/release_signature.h"
#include "core/version_file.h"

namespace core {

enum class UpdateOffer {
    None,         // the file names no archive that could be checked
    Offered,      // "自動更新" may start it
    NotVerified,  // it names one, but the maker's signature is not there
    NotBuiltIn,   // this build has no key: it never offers an update
};

UpdateOffer UpdateOfferOf(const VersionPageContent& content, ReleaseTrust trust);

// Whether the start-up check opens the settings on the version page: another
// version, older or newer, and only from a signed file.
bool StartupAnnounces(std::u16string_view source, ReleaseTrust trust, std::u16string_view own_version);

}  // namespace core
