#include "win32/http_client.h"

#include <shlwapi.h>
#include <winhttp.h>

#include <algorithm>
#include <climits>

#include "core/number_text.h"
#include "core/url.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
// Name lookup and connecting stay short whatever the stall deadline is.
constexpr int kResolveTimeoutMs = 10000;
constexpr int kConnectTimeoutMs = 10000;
// Bodies are read in pieces of this size at most.
constexpr std::size_t kReadPieceBytes = 64 * 1024;
// Longer than any URL a server sends in practice; a longer one is retried
// with the size the parser asks for.
constexpr DWORD kUrlBufferChars = 2048;

// WinHTTP reads 0 as "wait forever", which no deadline here means.
int TimeoutMs(std::chrono::milliseconds timeout) {
    // Zero and negative values become 1 ms and anything above INT_MAX is capped, so the cast
    // cannot wrap.
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 1, INT_MAX));
}

// The parts of a URL as WinHttpConnect and WinHttpOpenRequest take them, held as copies that do
// not depend on the parsed text.
struct CrackedUrl {
    bool Secure = false;
    std::u16string Host;
    INTERNET_PORT Port = 0;
    std::u16string PathAndQuery;
};

// error: the parser's error code when it fails, else left alone.
std::optional<CrackedUrl> Crack(const std::u16string& url, unsigned long& error) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A length of -1 with a null pointer makes the parser return pointers into url instead of
    // copying. Those pieces end by length, not by a terminator, hence the copies with explicit
    // lengths below.
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(W(url), static_cast<DWORD>(url.size()), 0, &parts)) {
        error = ::GetLastError();
        return std::nullopt;
    }
    // No system call failed here, so error keeps its value and LastError() stays 0.
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
        return std::nullopt;
    }
    CrackedUrl cracked;
    cracked.Secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    cracked.Host = U16(parts.lpszHostName, parts.dwHostNameLength);
    cracked.Port = parts.nPort;
    cracked.PathAndQuery = U16(parts.lpszUrlPath, parts.dwUrlPathLength) + U16(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    // A URL of just a scheme and a host gives an empty path, but a request must name at least the
    // root.
    if (cracked.PathAndQuery.empty()) {
        cracked.PathAndQuery = u"/";
    }
    return cracked;
}

// Asks for the size first, then for the text; a missing header gives an empty string. The first
// size is in bytes and counts the terminator, the second does not: a value of 20 characters asks
// for 42 bytes, is read into 21 characters and is cut to 20.
std::u16string QueryHeaderText(HINTERNET request, DWORD header) {
    DWORD size = 0;
    ::WinHttpQueryHeaders(request, header, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, WINHTTP_NO_HEADER_INDEX);
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) {
        return {};
    }
    std::u16string text(size / sizeof(wchar_t), u'\0');
    if (!::WinHttpQueryHeaders(request, header, WINHTTP_HEADER_NAME_BY_INDEX, W(text.data()), &size,
                               WINHTTP_NO_HEADER_INDEX)) {
        return {};
    }
    text.resize(size / sizeof(wchar_t));
    return text;
}

// Parsed from text into 64 bits, because WINHTTP_QUERY_FLAG_NUMBER alone yields 32, too few for a
// body of 4 GiB or more.
std::optional<std::uint64_t> ContentLength(HINTERNET request) {
    return core::ParseDigitsText(QueryHeaderText(request, WINHTTP_QUERY_CONTENT_LENGTH));
}

// Other 3xx codes, such as 304, count as final answers, which Head and Get then fail for not being
// 2xx.
bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }
}  // namespace

void InternetHandleTraits::Free(Handle h) {
    ::WinHttpCloseHandle(h);
}

// The views are copied first because UrlCombineW needs terminated strings. A second attempt
// happens just when the first reports that the buffer is too small, and then uses the size
// reported.
std::optional<std::u16string> ResolveRedirect(std::u16string_view base, std::u16string_view location) {
    const std::u16string base_text(base);
    const std::u16string location_text(location);
    std::u16string combined(kUrlBufferChars, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD size = static_cast<DWORD>(combined.size());
        const HRESULT result = ::UrlCombineW(W(base_text), W(location_text), W(combined.data()), &size, 0);
        if (result == E_POINTER && size > combined.size()) {
            combined.assign(size, u'\0');  // the size it needs, its terminator included
            continue;
        }
        if (FAILED(result) || size >= combined.size()) {
            return std::nullopt;
        }
        combined.resize(size);
        // Checked on the combined URL, since a relative Location shows its scheme and host only
        // once it is resolved.
        if (!core::RedirectAllowed(base, combined)) {
            return std::nullopt;
        }
        return combined;
    }
    return std::nullopt;
}

// The last argument, 0, makes the session synchronous: each WinHTTP call blocks, and sinks and
// progress callbacks run on the caller's thread.
HttpClient::HttpClient()
    : fSession(::WinHttpOpen(L"Sombrix", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0)) {
    if (!fSession) {
        fSessionError = ::GetLastError();
    }
}

void HttpClient::KeepSystemError() { fLastError = ::GetLastError(); }

core::TransferBudget HttpClient::StartBudget() const {
    // No limits: a budget that only an endless wait could spend.
    const core::TransferLimits limits = fLimits.value_or(core::TransferLimits{std::chrono::milliseconds::max(), 0, {}});
    return core::TransferBudget(limits, std::chrono::milliseconds(::GetTickCount64()));
}

std::chrono::milliseconds HttpClient::NextWait(const core::TransferBudget& budget) const {
    return std::min(fStallTimeout, budget.NextWait(std::chrono::milliseconds(::GetTickCount64())));
}

void HttpClient::ApplyTimeouts(void* request, const core::TransferBudget& budget) const {
    const int stall = TimeoutMs(NextWait(budget));
    // Without them the request still goes, with the system's deadlines.
    if (!::WinHttpSetTimeouts(request, std::min(stall, kResolveTimeoutMs), std::min(stall, kConnectTimeoutMs), stall,
                              stall)) {
        TraceError(u"WinHttpSetTimeouts", ::GetLastError());
    }
    // The wait for an answer's headers has a deadline of its own.
    DWORD response_timeout = static_cast<DWORD>(stall);
    if (!::WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &response_timeout,
                            sizeof response_timeout)) {
        TraceError(u"WinHttpSetOption RECEIVE_RESPONSE_TIMEOUT", ::GetLastError());
    }
}

InternetHandle HttpClient::Send(const wchar_t* verb, const std::u16string& url, InternetHandle& connection,
                                const core::TransferBudget& budget) {
    fLastStatus = 0;
    if (!fSession) {
        fLastError = fSessionError;
        return {};
    }
    const auto cracked = Crack(url, fLastError);
    if (!cracked) {
        return {};
    }
    connection.Reset(::WinHttpConnect(fSession.Get(), W(cracked->Host), cracked->Port, 0));
    if (!connection) {
        KeepSystemError();
        return {};
    }
    InternetHandle request(::WinHttpOpenRequest(connection.Get(), verb, W(cracked->PathAndQuery), nullptr,
                                                WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                cracked->Secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request) {
        KeepSystemError();
        return {};
    }
    if (NextWait(budget).count() == 0) {
        return {};  // spent on the hops before
    }
    ApplyTimeouts(request.Get(), budget);
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    if (!::WinHttpSetOption(request.Get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy)) {
        TraceError(u"WinHttpSetOption REDIRECT_POLICY", ::GetLastError());
    }
    DWORD disable = WINHTTP_DISABLE_REDIRECTS;
    if (!::WinHttpSetOption(request.Get(), WINHTTP_OPTION_DISABLE_FEATURE, &disable, sizeof disable)) {
        TraceError(u"WinHttpSetOption DISABLE_FEATURE", ::GetLastError());
    }
    if (!::WinHttpSendRequest(request.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(request.Get(), nullptr)) {
        KeepSystemError();
        return {};
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!::WinHttpQueryHeaders(request.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        KeepSystemError();
        return {};
    }
    fLastStatus = static_cast<int>(status);
    fFinalURL = url;
    return request;
}

InternetHandle HttpClient::SendFollowing(const wchar_t* verb, std::u16string_view url, InternetHandle& connection,
                                         const core::TransferBudget& budget) {
    std::u16string current(url);
    for (int hop = 0; hop <= kMaxRedirects; ++hop) {
        InternetHandle request = Send(verb, current, connection, budget);
        if (!request || !IsRedirect(fLastStatus)) {
            return request;
        }
        const std::u16string location = QueryHeaderText(request.Get(), WINHTTP_QUERY_LOCATION);
        if (location.empty()) {
            return request;  // a redirect to nowhere: its status stands
        }
        auto next = ResolveRedirect(current, location);
        if (!next) {
            return {};  // a target we do not follow ends the request
        }
        current = std::move(*next);
    }
    return {};  // a loop of redirects
}

bool HttpClient::Head(std::u16string_view url) {
    fLastError = 0;
    core::TransferBudget own = StartBudget();
    InternetHandle connection;
    const InternetHandle request = SendFollowing(L"HEAD", url, connection, fTransfer ? *fTransfer : own);
    return request && fLastStatus >= 200 && fLastStatus < 300;
}

bool HttpClient::Get(std::u16string_view url, const Sink& sink, const Progress& progress, std::uint64_t max_bytes) {
    return Receive(url, sink, progress, max_bytes, false);
}

bool HttpClient::GetExactly(std::u16string_view url, const Sink& sink, const Progress& progress, std::uint64_t size) {
    return Receive(url, sink, progress, size, true);
}

bool HttpClient::Receive(std::u16string_view url, const Sink& sink, const Progress& progress, std::uint64_t max_bytes,
                         bool exact) {
    fLastError = 0;
    core::TransferBudget own = StartBudget();
    core::TransferBudget& budget = fTransfer ? *fTransfer : own;
    InternetHandle connection;
    const InternetHandle request = SendFollowing(L"GET", url, connection, budget);
    if (!request || fLastStatus < 200 || fLastStatus >= 300) {
        return false;
    }
    const std::optional<std::uint64_t> total = ContentLength(request.Get());
    if (total && (*total > max_bytes || (exact && *total != max_bytes))) {
        return false;
    }
    std::uint64_t received = 0;
    if (progress && !progress(received, total)) {
        return false;
    }
    std::vector<std::uint8_t> buffer(kReadPieceBytes);
    for (;;) {
        // Asking for one byte past the cap is enough to see a body too long.
        const std::uint64_t allowed = max_bytes - received;
        const DWORD wanted = static_cast<DWORD>(allowed < buffer.size() ? allowed + 1 : buffer.size());
        // Each wait for the next piece ends with the budget: a server that
        // drips a byte now and then is cut at the deadline or the rate.
        const std::chrono::milliseconds wait = NextWait(budget);
        if (wait.count() == 0) {
            return false;
        }
        DWORD receive_timeout = static_cast<DWORD>(TimeoutMs(wait));
        if (!::WinHttpSetOption(request.Get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &receive_timeout,
                                sizeof receive_timeout)) {
            TraceError(u"WinHttpSetOption RECEIVE_TIMEOUT", ::GetLastError());
        }
        // Only what has arrived is read: a read for more waits (in Wine) until
        // all of it has come, which a server sending a byte now and then would
        // stretch past any deadline. Wine fails this query on an empty chunked
        // body: before the first byte of one, the read then tells.
        DWORD available = 0;
        if (!::WinHttpQueryDataAvailable(request.Get(), &available)) {
            if (received > 0 || total) {
                KeepSystemError();
                return false;
            }
            available = 0;
        }
        const DWORD piece = available == 0 ? wanted : std::min(wanted, available);
        DWORD read = 0;
        if (!::WinHttpReadData(request.Get(), buffer.data(), piece, &read)) {
            KeepSystemError();
            return false;
        }
        if (read == 0) {
            break;
        }
        if (read > allowed) {
            return false;
        }
        received += read;
        budget.Received(read);
        if (!sink(buffer.data(), read) || (progress && !progress(received, total))) {
            return false;
        }
    }
    // A body cut short of what the server announced, or of the size asked
    // for, is no body.
    return (!total || received == *total) && (!exact || received == max_bytes);
}

void HttpClient::TraceFailure(std::u16string_view step, std::u16string_view url) const {
    std::u16string where(step);
    where += u' ';
    where += url;
    where += u" (HTTP status ";
    // The digits are ASCII, so each widens directly to its UTF-16 unit.
    for (const char digit : std::to_string(fLastStatus)) {
        where += static_cast<char16_t>(digit);
    }
    where += u')';
    TraceError(where, fLastError);
}

// An empty 2xx body gives an empty vector, not nothing; a partial body is dropped.
std::optional<std::vector<std::uint8_t>> HttpClient::GetBytes(std::u16string_view url, std::size_t max_bytes) {
    std::vector<std::uint8_t> body;
    const bool ok = Get(
        url,
        [&](const std::uint8_t* data, std::size_t size) {
            body.insert(body.end(), data, data + size);
            return true;
        },
        {}, max_bytes);
    if (!ok) {
        return std::nullopt;
    }
    return body;
}

}  // namespace ui
