#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/transfer_budget.h"
#include "win32/unique_handle.h"

namespace ui {

// The absolute URL that a redirect's Location names, resolved against the URL
// that answered with it by the system's URL parser. Nothing when the parser
// fails or the hop is not one to follow (see core::RedirectAllowed).
std::optional<std::u16string> ResolveRedirect(std::u16string_view base, std::u16string_view location);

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
    static constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
    static constexpr std::chrono::milliseconds kDefaultStallTimeout{30000};

    HttpClient();

    // How long a connection, a request or an answer may go without a byte
    // before the transfer ends as failed. Applies to the requests sent after.
    void SetStallTimeout(std::chrono::milliseconds timeout) { fStallTimeout = timeout; }
    // The total deadline and the minimum rate of each request after this
    // (Head or Get, its redirects included); no wait for the server outlives
    // what is left of them. Without limits only the stall deadline counts.
    void SetLimits(const core::TransferLimits& limits) { fLimits = limits; }
    // From now on the requests share one budget, as the steps of one
    // transfer (a HEAD and its GET); each request has its own until then.
    void BeginTransfer() { fTransfer = StartBudget(); }

    // HEAD for url, following redirects. True on a 2xx answer at the end;
    // FinalURL() then names where it came from. A redirect that is not to be
    // followed (ResolveRedirect gives nothing) fails the request.
    bool Head(std::u16string_view url);
    // GET for url, following redirects as Head does, the body into sink. True
    // when a 2xx answer's whole body has arrived. A body longer than max_bytes
    // fails, before it is read when the server announces its length, else as
    // soon as it grows past; the sink never gets more than max_bytes.
    bool Get(std::u16string_view url, const Sink& sink, const Progress& progress = {},
             std::uint64_t max_bytes = kNoLimit);
    // GET as Get does, for a body of exactly size bytes: an announced length
    // that differs fails before a byte is read, a body that grows past size
    // fails at once (the sink never gets more), one that ends short fails.
    bool GetExactly(std::u16string_view url, const Sink& sink, const Progress& progress, std::uint64_t size);
    // GET into memory; nothing on failure or when the body exceeds max_bytes.
    std::optional<std::vector<std::uint8_t>> GetBytes(std::u16string_view url, std::size_t max_bytes);

    // The status of the last answer (0 when none came), and the URL that gave it.
    int LastStatus() const { return fLastStatus; }
    const std::u16string& FinalURL() const { return fFinalURL; }
    // Why the last request failed, in the system's words: the WinHTTP (or
    // Win32) error code of the call that failed. 0 when it succeeded or failed
    // for a reason of this client's (a status, a redirect not followed, a body
    // past the cap or cut short, a sink or progress that stopped it, the
    // total deadline or the minimum rate missed).
    unsigned long LastError() const { return fLastError; }
    // Traces the last request's failure: step and url, the status and LastError().
    void TraceFailure(std::u16string_view step, std::u16string_view url) const;

private:
    // One request without redirects; returns the open request after its
    // answer's headers, or nothing when no answer came.
    InternetHandle Send(const wchar_t* verb, const std::u16string& url, InternetHandle& connection,
                        const core::TransferBudget& budget);
    // Sends verb, following redirects; the request of the final answer.
    InternetHandle SendFollowing(const wchar_t* verb, std::u16string_view url, InternetHandle& connection,
                                 const core::TransferBudget& budget);
    // The body of Get and GetExactly.
    bool Receive(std::u16string_view url, const Sink& sink, const Progress& progress, std::uint64_t max_bytes,
                 bool exact);
    // A budget for a request that starts now.
    core::TransferBudget StartBudget() const;
    // The longest the next wait for the server may last: the stall deadline,
    // or less when that is all the budget has left; zero once it is spent.
    std::chrono::milliseconds NextWait(const core::TransferBudget& budget) const;
    // Gives the request this client's deadlines, cut to what the budget has left.
    void ApplyTimeouts(void* request, const core::TransferBudget& budget) const;
    // Keeps the error code of the system call that has just failed.
    void KeepSystemError();

    InternetHandle fSession;
    std::chrono::milliseconds fStallTimeout = kDefaultStallTimeout;
    std::optional<core::TransferLimits> fLimits;
    std::optional<core::TransferBudget> fTransfer;
    int fLastStatus = 0;
    std::u16string fFinalURL;
    unsigned long fSessionError = 0;  // of WinHttpOpen, when there is no session
    unsigned long fLastError = 0;
};

}  // namespace ui
