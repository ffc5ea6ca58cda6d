#include "sombrix/version_checker.h"

#include "sombrix/release_fetch.h"

#ifndef SOMBRIX_DOWNLOAD_STALL_SECONDS
#define SOMBRIX_DOWNLOAD_STALL_SECONDS 30
#endif

namespace sombrix {

namespace {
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
    FetchedRelease release = FetchRelease(URL, Keys, StallTimeout);
    URL = std::move(release.URL);
    Source = std::move(release.Source);
    Trust = release.Trust;
}

}  // namespace sombrix
