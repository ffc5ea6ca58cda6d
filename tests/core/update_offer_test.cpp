// What a version file may offer once its signature is judged: only a signed
// file, naming a checkable archive of a version above the running one, for
// this build's channel, with its archive's size, before its expiry.
#include "core/update_offer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "case_name.h"
#include "core/release_facts.h"
#include "core/update_plan.h"

namespace {

using core::ReleaseFacts;
using core::ReleaseTrust;
using core::UpdateOffer;

constexpr std::u16string_view kOwn = u"0.3.11.0";
constexpr std::int64_t kNow = 1800000000;  // 2027-01-15T08:00:00Z
const core::InstalledBuild kBuild{std::u16string(kOwn), u"64bit", kNow};

core::VersionPageContent Content(std::u16string version, std::u16string url, std::u16string sha256) {
    core::VersionPageContent content;
    content.NewVersion = std::move(version);
    content.ZipURL = std::move(url);
    content.Sha256 = std::move(sha256);
    return content;
}

const std::u16string kDigest(64, u'a');
const std::u16string kArchive = u"http://h/Sombrix-0.4.0.0-64bit.zip";
const ReleaseFacts kFacts{u"64bit", 123456, std::nullopt};

ReleaseFacts With(ReleaseFacts facts, const std::function<void(ReleaseFacts&)>& change) {
    change(facts);
    return facts;
}

struct OfferCase {
    std::string name;
    core::VersionPageContent content;
    std::optional<ReleaseFacts> facts;
    ReleaseTrust trust;
    UpdateOffer offer;
};

class UpdateOfferTable : public testing::TestWithParam<OfferCase> {};

TEST_P(UpdateOfferTable, DecidesWhatThePageOffers) {
    EXPECT_EQ(core::UpdateOfferOf(GetParam().content, GetParam().facts, GetParam().trust, kBuild), GetParam().offer);
}

const auto kNewer = Content(u"0.4.0.0", kArchive, kDigest);

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateOfferTable,
    testing::Values(
        OfferCase{"SignedNewerWithFacts", kNewer, kFacts, ReleaseTrust::Verified, UpdateOffer::Offered},
        OfferCase{"Unsigned", kNewer, kFacts, ReleaseTrust::Unverified, UpdateOffer::NotVerified},
        OfferCase{"NoKey", kNewer, kFacts, ReleaseTrust::NoKey, UpdateOffer::NotBuiltIn},
        OfferCase{"NoArchive", Content(u"0.4.0.0", u"", kDigest), kFacts, ReleaseTrust::Verified, UpdateOffer::None},
        OfferCase{"NoArchiveUnsigned", Content(u"0.4.0.0", u"", kDigest), kFacts, ReleaseTrust::Unverified,
                  UpdateOffer::None},
        OfferCase{"NoArchiveNoKey", Content(u"0.4.0.0", u"", kDigest), kFacts, ReleaseTrust::NoKey,
                  UpdateOffer::NotBuiltIn},
        OfferCase{"NoDigest", Content(u"0.4.0.0", kArchive, u""), kFacts, ReleaseTrust::Verified, UpdateOffer::None},
        // Versions: four parts compared as numbers, never as text.
        OfferCase{"NewerPatchAsNumber", Content(u"0.3.100.0", kArchive, kDigest), kFacts, ReleaseTrust::Verified,
                  UpdateOffer::Offered},
        OfferCase{"NewerLastPart", Content(u"0.3.11.1", kArchive, kDigest), kFacts, ReleaseTrust::Verified,
                  UpdateOffer::Offered},
        OfferCase{"Equal", Content(u"0.3.11.0", kArchive, kDigest), kFacts, ReleaseTrust::Verified,
                  UpdateOffer::NotNewer},
        OfferCase{"Older", Content(u"0.3.10.0", kArchive, kDigest), kFacts, ReleaseTrust::Verified,
                  UpdateOffer::NotNewer},
        OfferCase{"OlderThoughLongerAsText", Content(u"0.3.9.99", kArchive, kDigest), kFacts, ReleaseTrust::Verified,
                  UpdateOffer::NotNewer},
        OfferCase{"ThreeParts", Content(u"0.4.0", kArchive, kDigest), kFacts, ReleaseTrust::Verified,
                  UpdateOffer::NotNewer},
        OfferCase{"FiveParts", Content(u"0.4.0.0.0", kArchive, kDigest), kFacts, ReleaseTrust::Verified,
                  UpdateOffer::NotNewer},
        OfferCase{"NoVersion", Content(u"?.?.?.?", kArchive, kDigest), kFacts, ReleaseTrust::Verified,
                  UpdateOffer::NotNewer},
        OfferCase{"BlankInVersion", Content(u"0.4.0.0 ", kArchive, kDigest), kFacts, ReleaseTrust::Verified,
                  UpdateOffer::NotNewer},
        // Facts.
        OfferCase{"NoFacts", kNewer, std::nullopt, ReleaseTrust::Verified, UpdateOffer::NoFacts},
        OfferCase{"OtherChannel", kNewer, With(kFacts, [](auto& f) { f.Channel = u"32bit"; }), ReleaseTrust::Verified,
                  UpdateOffer::OtherChannel},
        OfferCase{"ChannelInOtherCase", kNewer, With(kFacts, [](auto& f) { f.Channel = u"64BIT"; }),
                  ReleaseTrust::Verified, UpdateOffer::OtherChannel},
        OfferCase{"SizeAtTheCap", kNewer, With(kFacts, [](auto& f) { f.Size = core::kMaxUpdateArchiveBytes; }),
                  ReleaseTrust::Verified, UpdateOffer::Offered},
        OfferCase{"SizeAboveTheCap", kNewer, With(kFacts, [](auto& f) { f.Size = core::kMaxUpdateArchiveBytes + 1; }),
                  ReleaseTrust::Verified, UpdateOffer::NoFacts},
        OfferCase{"ExpiresLater", kNewer, With(kFacts, [](auto& f) { f.Expires = kNow + 1; }), ReleaseTrust::Verified,
                  UpdateOffer::Offered},
        OfferCase{"ExpiresNow", kNewer, With(kFacts, [](auto& f) { f.Expires = kNow; }), ReleaseTrust::Verified,
                  UpdateOffer::Expired},
        OfferCase{"Expired", kNewer, With(kFacts, [](auto& f) { f.Expires = kNow - 86400; }), ReleaseTrust::Verified,
                  UpdateOffer::Expired},
        // Whoever did not sign it learns nothing more.
        OfferCase{"UnsignedOlder", Content(u"0.3.10.0", kArchive, kDigest), kFacts, ReleaseTrust::Unverified,
                  UpdateOffer::NotVerified},
        OfferCase{"UnsignedOtherChannel", kNewer, With(kFacts, [](auto& f) { f.Channel = u"32bit"; }),
                  ReleaseTrust::Unverified, UpdateOffer::NotVerified}),
    core::CaseName{});

// notes, then facts behind the NUL.
std::u16string Behind(std::u16string_view notes, std::u16string_view facts) {
    return std::u16string(notes) + u'\0' + std::u16string(facts);
}

TEST(UpdateOffer, ReadFromAFetchedTextTheFactsComeFromBehindTheNul) {
    const std::u16string notes = u"$version=0.4.0.0\r\n$url=" + kArchive + u"\r\n$sha256=" + kDigest + u"\r\n";
    EXPECT_EQ(
        core::UpdateOfferOfSource(Behind(notes, u"$channel=64bit\r\n$size=10\r\n"), ReleaseTrust::Verified, kBuild),
        UpdateOffer::Offered);
    // The same lines before the NUL are notes, and no facts.
    EXPECT_EQ(core::UpdateOfferOfSource(notes + u"$channel=64bit\r\n$size=10\r\n", ReleaseTrust::Verified, kBuild),
              UpdateOffer::NoFacts);
}

struct AnnounceCase {
    std::string name;
    std::u16string source;
    ReleaseTrust trust;
    bool announces;
};

class StartupAnnounceTable : public testing::TestWithParam<AnnounceCase> {};

TEST_P(StartupAnnounceTable, AnnouncesOnlyASignedNewerVersionOfThisChannel) {
    EXPECT_EQ(core::StartupAnnounces(GetParam().source, GetParam().trust, kBuild), GetParam().announces);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupAnnounceTable,
    testing::Values(AnnounceCase{"Newer", u"$version=0.4.0.0\r\n", ReleaseTrust::Verified, true},
                    // A rollback is never announced.
                    AnnounceCase{"Older", u"$version=0.3.10.0\r\n", ReleaseTrust::Verified, false},
                    AnnounceCase{"Same", u"$version=0.3.11.0\r\n", ReleaseTrust::Verified, false},
                    AnnounceCase{"NotFourParts", u"$version=1\r\n", ReleaseTrust::Verified, false},
                    AnnounceCase{"Unsigned", u"$version=0.4.0.0\r\n", ReleaseTrust::Unverified, false},
                    AnnounceCase{"NoKey", u"$version=0.4.0.0\r\n", ReleaseTrust::NoKey, false},
                    AnnounceCase{"Empty", u"", ReleaseTrust::Verified, false},
                    AnnounceCase{"NewerWithFacts", Behind(u"$version=0.4.0.0\r\n", u"$channel=64bit\r\n$size=9"),
                                 ReleaseTrust::Verified, true},
                    AnnounceCase{"OtherChannel", Behind(u"$version=0.4.0.0\r\n", u"$channel=32bit\r\n$size=9"),
                                 ReleaseTrust::Verified, false},
                    AnnounceCase{
                        "Expired",
                        Behind(u"$version=0.4.0.0\r\n", u"$channel=64bit\r\n$size=9\r\n$expires=2020-01-01T00:00:00Z"),
                        ReleaseTrust::Verified, false}),
    core::CaseName{});

}  // namespace
