// Any bytes as a fetched version file of the new form: the facts behind the
// NUL are read without a crash, never change what the notes' reader sees,
// and what they give is well formed; the offer decided on them is one of
// its answers and offers only what the facts allow.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/release_facts.h"
#include "core/update_offer.h"
#include "core/update_plan.h"
#include "core/version_file.h"

namespace {
// A one-byte code page stands in for the system's.
std::u16string Latin1(std::span<const std::uint8_t> bytes) {
    return std::u16string(bytes.begin(), bytes.end());
}

constexpr std::int64_t kLatestInstant = 253402300799;  // 9999-12-31T23:59:59Z
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> body(data, data + size);
    const std::u16string source = core::ReleaseSourceOfBody(body, Latin1);
    // An older program's lines are exactly those of the new reader.
    if (core::SplitVersionLines(source) != core::SplitVersionLines(core::VersionSourceOfBody(body, Latin1))) {
        std::abort();
    }
    const auto facts = core::ReleaseFactsOf(source);
    if (facts) {
        if (facts->Channel.empty() || facts->Size == 0 || source.find(u'\0') == std::u16string::npos) {
            std::abort();
        }
        if (facts->Expires && (*facts->Expires < 0 || *facts->Expires > kLatestInstant)) {
            std::abort();
        }
    }
    // The raw text too: the reader must stand any text, not only a checker's.
    const std::u16string raw = core::DecodeVersionFile(body, Latin1);
    core::ReleaseFactsOf(raw);
    core::ParseUtcInstant(raw);

    const core::InstalledBuild build{u"0.3.11.0", u"64bit", 1800000000};
    const core::UpdateOffer offer = core::UpdateOfferOfSource(source, core::ReleaseTrust::Verified, build);
    if (offer == core::UpdateOffer::Offered &&
        (!facts || facts->Channel != build.Channel || facts->Size > core::kMaxUpdateArchiveBytes ||
         (facts->Expires && *facts->Expires <= build.NowUtc))) {
        std::abort();
    }
    return 0;
}
