#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win32/unique_handle.h"

namespace ui {

struct InternetHandleTraits {
    using Handle = void*;  // HINTERNET
    static Handle Empty() { return nullptr; }
    static void Free(Handle h);
};
using InternetHandle = UniqueHandle<InternetHandleTraits>;

// A small HTTP(S) client over WinHTTP. Redirects are followed here, not by
// WinHTTP, so the final URL is always known (Wine does not report it).
class HttpClient {
public:
    // received and total (empty when the server does not say) bytes so far;
    // returning false stops the transfer, which then counts as failed.
    using Progress = std::function<bool(std::uint64_t received, std::optional<std::uint64_t> total)>;
    // Where a body goes, piece by piece; false stops the transfer.
    using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

    static constexpr int kMaxRedirects = 10;

    HttpClient();

    // HEAD for url, following redirects. True on a 2xx answer at the end;
    // FinalURL() then names where it came from.
    bool Head(std::u16string_view url);
    // GET for url, following redirects, the body into sink. True when a 2xx
    // answer's whole body has arrived.
    bool Get(std::u16string_view url, const Sink& sink, const Progress& progress = {});
    // GET into memory; nothing on failure or when the body exceeds max_bytes.
    std::optional<std::vector<std::uint8_t>> GetBytes(std::u16string_view url, std::size_t max_bytes);

    // The status of the last answer (0 when none came), and the URL that gave it.
    int LastStatus() const { return fLastStatus; }
    const std::u16string& FinalURL() const { return fFinalURL; }

private:
    // One request without redirects; returns the open request after its
    // answer's headers, or nothing when no answer came.
    InternetHandle Send(const wchar_t* verb, const std::u16string& url, InternetHandle& connection);
    // Sends verb, following redirects; the request of the final answer.
    InternetHandle SendFollowing(const wchar_t* verb, std::u16string_view url, InternetHandle& connection);

    InternetHandle fSession;
    int fLastStatus = 0;
    std::u16string fFinalURL;
};

}  // namespace ui
