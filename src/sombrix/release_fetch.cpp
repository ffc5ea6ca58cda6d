#include "sombrix/release_fetch.h"

#include "core/release_facts.h"
#include "core/url.h"
#include "win32/ecdsa_verify.h"
#include "win32/http_client.h"
#include "win32/trace.h"
#include "win32/version_info.h"

// The defaults of a release build; the tests build with small ones.
#ifndef SOMBRIX_CHECK_DEADLINE_SECONDS
#define SOMBRIX_CHECK_DEADLINE_SECONDS 60
#endif
#ifndef SOMBRIX_DOWNLOAD_DEADLINE_SECONDS
#define SOMBRIX_DOWNLOAD_DEADLINE_SECONDS 1800
#endif
#ifndef SOMBRIX_MIN_TRANSFER_RATE
#define SOMBRIX_MIN_TRANSFER_RATE 1024
#endif
#ifndef SOMBRIX_TRANSFER_GRACE_SECONDS
#define SOMBRIX_TRANSFER_GRACE_SECONDS 15
#endif

namespace sombrix {

namespace {
// A version file is a few lines; anything this big is not one.
constexpr std::size_t kMaxVersionFileBytes = 1024 * 1024;
// A DER signature on P-256 is at most 72 bytes; an error page is not one.
constexpr std::size_t kMaxSignatureBytes = 1024;

core::TransferLimits LimitsOf(int total_seconds) {
    return {std::chrono::seconds(total_seconds), SOMBRIX_MIN_TRANSFER_RATE,
            std::chrono::seconds(SOMBRIX_TRANSFER_GRACE_SECONDS)};
}
}  // namespace

core::TransferLimits CheckLimits() {
    return LimitsOf(SOMBRIX_CHECK_DEADLINE_SECONDS);
}
core::TransferLimits DownloadLimits() {
    return LimitsOf(SOMBRIX_DOWNLOAD_DEADLINE_SECONDS);
}

std::u16string_view ThisChannel() {
    return sizeof(void*) == 8 ? u"64bit" : u"32bit";
}

core::InstalledBuild ThisBuild(std::u16string version) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return {std::move(version), std::u16string(ThisChannel()), static_cast<std::int64_t>(now.count())};
}

FetchedRelease FetchRelease(std::u16string_view url, std::span<const core::EcdsaP256PublicKey> keys,
                            std::chrono::milliseconds stall_timeout) {
    FetchedRelease release;
    release.URL = url;
    release.Trust = keys.empty() ? core::ReleaseTrust::NoKey : core::ReleaseTrust::Unverified;
    ui::HttpClient client;
    client.SetStallTimeout(stall_timeout);
    client.SetLimits(CheckLimits());
    client.BeginTransfer();
    if (!client.Head(release.URL)) {
        client.TraceFailure(u"Version check: HEAD", release.URL);
        return release;
    }
    release.URL = client.FinalURL();
    const auto body = client.GetBytes(release.URL, kMaxVersionFileBytes);
    if (!body) {
        client.TraceFailure(u"Version check: GET", release.URL);
        return release;
    }
    release.Source = core::ReleaseSourceOfBody(*body, ui::DecodeAnsi);
    if (release.Source.empty()) {
        ui::Trace(u"Version check", u"empty version file at " + release.URL);
    }
    if (keys.empty() || release.Source.empty()) {
        return release;
    }
    // Beside the file where it actually came from; a signature that cannot be
    // fetched leaves the file unverified, never the check failed.
    const std::u16string signature_url = core::SignatureURLOf(client.FinalURL());
    std::optional<std::vector<std::uint8_t>> signature;
    client.BeginTransfer();
    if (client.Head(signature_url)) {
        signature = client.GetBytes(client.FinalURL(), kMaxSignatureBytes);
    }
    if (!signature) {
        client.TraceFailure(u"Version check: signature", signature_url);
    }
    release.Trust = core::CheckReleaseSignature(keys, *body, signature, ui::VerifyEcdsaP256);
    if (signature && release.Trust != core::ReleaseTrust::Verified) {
        ui::Trace(u"Version check", u"no key accepts the signature at " + signature_url);
    }
    return release;
}

}  // namespace sombrix
