#include "core/update_offer.h"

#include "core/update_plan.h"
#include "core/version_number.h"

namespace core {

namespace {
bool IsExpired(const ReleaseFacts& facts, const InstalledBuild& build) {
    return facts.Expires && build.NowUtc >= *facts.Expires;
}
}  // namespace

UpdateOffer UpdateOfferOf(const VersionPageContent& content, const std::optional<ReleaseFacts>& facts,
                          ReleaseTrust trust, const InstalledBuild& build) {
    if (trust == ReleaseTrust::NoKey) {
        return UpdateOffer::NotBuiltIn;
    }
    if (!OffersUpdate(content)) {
        return UpdateOffer::None;
    }
    if (trust != ReleaseTrust::Verified) {
        return UpdateOffer::NotVerified;
    }
    if (!IsVersionAbove(content.NewVersion, build.Version)) {
        return UpdateOffer::NotNewer;
    }
    // A size the download would refuse anyway is as good as none.
    if (!facts || facts->Size > kMaxUpdateArchiveBytes) {
        return UpdateOffer::NoFacts;
    }
    if (facts->Channel != build.Channel) {
        return UpdateOffer::OtherChannel;
    }
    return IsExpired(*facts, build) ? UpdateOffer::Expired : UpdateOffer::Offered;
}

UpdateOffer UpdateOfferOfSource(std::u16string_view source, ReleaseTrust trust, const InstalledBuild& build) {
    return UpdateOfferOf(ApplyVersionSource(SplitVersionLines(source)), ReleaseFactsOf(source), trust, build);
}

bool StartupAnnounces(std::u16string_view source, ReleaseTrust trust, const InstalledBuild& build) {
    if (source.empty() || trust != ReleaseTrust::Verified || !IsVersionAbove(FindVersionValue(source), build.Version)) {
        return false;
    }
    const auto facts = ReleaseFactsOf(source);
    return !facts || (facts->Channel == build.Channel && !IsExpired(*facts, build));
}

}  // namespace core
