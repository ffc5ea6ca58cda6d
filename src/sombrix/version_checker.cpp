#include "sombrix/version_checker.h"

#include "core/version_file.h"
#include "win32/http_client.h"
#include "win32/version_info.h"

namespace sombrix {

namespace {
// A version file is a few lines; anything this big is not one.
constexpr std::size_t kMaxVersionFileBytes = 1024 * 1024;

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

void TVersionChecker::Execute() {
    ui::HttpClient client;
    if (!client.Head(URL)) {
        return;
    }
    URL = client.FinalURL();
    const auto body = client.GetBytes(URL, kMaxVersionFileBytes);
    if (body) {
        Source = core::VersionSourceOfBody(*body, ui::DecodeAnsi);
    }
}

}  // namespace sombrix
