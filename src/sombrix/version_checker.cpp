#include "sombrix/version_checker.h"

#include "core/url.h"
#include "core/version_file.h"
#include "win32/ecdsa_verify.h"
#include "win32/trace.h"
#include "win32/version_info.h"

#ifndef SOMBRIX_DOWNLOAD_STALL_SECONDS
#define SOMBRIX_DOWNLOAD_STALL_SECONDS 30
#endif

namespace sombrix {

namespace {
// A version file is a few lines; anything this big is not one.
constexpr std::size_t kMaxVersionFileBytes = 1024 * 1024;
// A DER signature on P-256 is at most 72 bytes; an error page is not one.
constexpr std::size_t kMaxSignatureBytes = 1024;

std::u16string FromUtf8Literal(const char* text) {
    std::u16string result;
    for (const char* p = text; *p; ++p) {
        result.push_back(static_cast<unsigned char>(*p));  // the URLs are ASCII
    }
    return result;
}
}  // namespace

std::u16string VersionFileURL() { return FromUtf8Literal(SOMBRIX_VERSION_FILE_URL); }
std::u16string DownloadPageURL() { return FromUtf8Literal(SOMBRIX_DOWNLOAD_PAGE_URL); }
std::chrono::milliseconds UpdateStallTimeout() {
    return std::chrono::seconds(SOMBRIX_DOWNLOAD_STALL_SECONDS);
}

void TVersionChecker::Execute() {
    Trust = Keys.empty() ? core::ReleaseTrust::NoKey : core::ReleaseTrust::Unverified;
    ui::HttpClient client;
    client.SetStallTimeout(StallTimeout);
    if (!client.Head(URL)) {
        client.TraceFailure(u"Version check: HEAD", URL);
        return;
    }
    URL = client.FinalURL();
    const auto body = client.GetBytes(URL, kMaxVersionFileBytes);
    if (!body) {
        client.TraceFailure(u"Version check: GET", URL);
        return;
    }
    Source = core::VersionSourceOfBody(*body, ui::DecodeAnsi);
    if (Source.empty()) {
        ui::Trace(u"Version check", u"empty version file at " + URL);
    }
    if (Keys.empty() || Source.empty()) {
        return;
    }
    // Beside the file where it actually came from; a signature that cannot be
    // fetched leaves the file unverified, never the check failed.
    const std::u16string signature_url = core::SignatureURLOf(client.FinalURL());
    std::optional<std::vector<std::uint8_t>> signature;
    if (client.Head(signature_url)) {
        signature = client.GetBytes(client.FinalURL(), kMaxSignatureBytes);
    }
    if (!signature) {
        client.TraceFailure(u"Version check: signature", signature_url);
    }
    Trust = core::CheckReleaseSignature(Keys, *body, signature, ui::VerifyEcdsaP256);
    if (signature && Trust != core::ReleaseTrust::Verified) {
        ui::Trace(u"Version check", u"no key accepts the signature at " + signature_url);
    }
}

}  // namespace sombrix
