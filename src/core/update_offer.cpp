/*
 * Combines the signature's verdict with the page's content; a missing key is tested first and so
 * wins even when the page offers nothing.
 */
#include "core/update_offer.h"

namespace core {

UpdateOffer UpdateOfferOf(const VersionPageContent& content, ReleaseTrust trust) {
    if (trust == ReleaseTrust::NoKey) {
        return UpdateOffer::NotBuiltIn;
    }
    if (!OffersUpdate(content)) {
        return UpdateOffer::None;
    }
    return trust == ReleaseTrust::Verified ? UpdateOffer::Offered : UpdateOffer::NotVerified;
}

bool StartupAnnounces(std::u16string_view source, ReleaseTrust trust, std::u16string_view own_version) {
    // Versions are compared only for equality, not for order.
    return !source.empty() && trust == ReleaseTrust::Verified && FindVersionValue(source) != own_version;
}

}  // namespace core
