// The HTTP client with the system's URL parser and against the tests' web
// server on 127.0.0.1: which redirects it follows, and where the size cap,
// the exact size, the stall deadline, the total deadline and the minimum rate
// end a transfer.
#include "win32/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

// Copies the URL unit by unit from wchar_t to char16_t, the string type the client takes.
std::u16string ServerURL(const std::wstring& path) {
    const std::wstring url = testsupport::HttpURL(path);
    return {url.begin(), url.end()};
}

// Bytes that differ from piece to piece, so a piece lost or repeated shows.
std::vector<unsigned char> Pattern(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // i * 7 alone would repeat every 256 bytes. The i / 251 term moves each such block on:
        // byte 0 is 0, while byte 256 is (1792 + 1) % 256 = 1.
        bytes[i] = static_cast<unsigned char>((i * 7 + i / 251) % 256);
    }
    return bytes;
}

// Get into memory, with the sink's view of what arrived.
struct Fetched {
    // What Get returned. When it is false, body may still hold the part that came before the
    // failure.
    bool ok = false;
    std::vector<unsigned char> body;
};

// Runs one Get and collects the body. The sink always asks for more, so a transfer that ends early
// was ended by the cap, the stall deadline, progress or the connection.
Fetched Fetch(ui::HttpClient& client, const std::wstring& path, std::uint64_t max_bytes = ui::HttpClient::kNoLimit,
              const ui::HttpClient::Progress& progress = {}) {
    Fetched fetched;
    fetched.ok = client.Get(
        ServerURL(path),
        [&](const std::uint8_t* data, std::size_t size) {
            // Appended in the order of the calls, so a piece given twice or out of turn makes the
            // body differ from the file.
            fetched.body.insert(fetched.body.end(), data, data + size);
            return true;
        },
        progress, max_bytes);
    return fetched;
}

// One Location header answered to a request for base, and the URL to ask for next.
struct ResolveCase {
    const char* name;
    friend void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.name; }
    std::u16string base;
    std::u16string location;
    // Empty when the redirect must not be followed.
    std::optional<std::u16string> target;
};

class ResolveRedirectTable : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveRedirectTable, GivesTheAbsoluteTargetOrNothing) {
    EXPECT_EQ(ui::ResolveRedirect(GetParam().base, GetParam().location), GetParam().target);
}

// Has a port, two folders, a file name and a query, so each row shows which of these the target
// keeps. For ../d.txt the port and /a/ stay, while b/, the name and the query go.
constexpr char16_t kBase[] = u"http://host:8080/a/b/c.txt?x=1";

// The folder of the base ends at the last slash before its query: for /a/b/?q=/x the name c gives
// /a/b/c. A target with its own host does not take over port 8080. Going from https to http is
// refused however the schemes are written, as is any scheme but these two, and an upper-case
// scheme comes out in lower case.
INSTANTIATE_TEST_SUITE_P(
    Http, ResolveRedirectTable,
    testing::Values(ResolveCase{"RelativeName", kBase, u"d.txt", u"http://host:8080/a/b/d.txt"},
                    ResolveCase{"ParentFolder", kBase, u"../d.txt", u"http://host:8080/a/d.txt"},
                    ResolveCase{"AbsolutePath", kBase, u"/abs/d.txt", u"http://host:8080/abs/d.txt"},
                    ResolveCase{"NetworkPathTakesTheScheme", kBase, u"//other/x", u"http://other/x"},
                    ResolveCase{"NetworkPathFromHttps", u"https://host/a", u"//other/x", u"https://other/x"},
                    ResolveCase{"NameWithQuery", kBase, u"d.txt?q=1&r=/2", u"http://host:8080/a/b/d.txt?q=1&r=/2"},
                    ResolveCase{"SlashInTheBaseQuery", u"http://host/a/b/?q=/x", u"c", u"http://host/a/b/c"},
                    ResolveCase{"AbsoluteHttp", kBase, u"http://other/x", u"http://other/x"},
                    ResolveCase{"HttpUpToHttps", kBase, u"https://other/x", u"https://other/x"},
                    ResolveCase{"HttpsToHttps", u"https://host/a", u"https://other/x", u"https://other/x"},
                    ResolveCase{"UpperCaseHttpsFromHttps", u"https://host/a", u"HTTPS://other/x", u"https://other/x"},
                    ResolveCase{"UpperCaseBaseToHttps", u"HTTPS://host/a", u"https://other/x", u"https://other/x"},
                    ResolveCase{"HttpsDownToHttp", u"https://host/a", u"http://other/x", std::nullopt},
                    ResolveCase{"HttpsDownToUpperCaseHttp", u"https://host/a", u"HTTP://other/x", std::nullopt},
                    ResolveCase{"UpperCaseHttpsDownToHttp", u"HTTPS://host/a", u"http://other/x", std::nullopt},
                    ResolveCase{"Ftp", kBase, u"ftp://other/x", std::nullopt},
                    ResolveCase{"File", kBase, u"file:///C:/windows/win.ini", std::nullopt},
                    ResolveCase{"JavaScript", kBase, u"javascript:alert(1)", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A body of body_size bytes fetched under a cap of max_bytes, served with or without its length
// announced.
struct CapCase {
    const char* name;
    friend void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }
    const wchar_t* served_by;  // "" for a plain answer with its length, or a path prefix
    std::size_t body_size;
    std::uint64_t max_bytes;
    bool ok;
    // An upper bound for failed transfers, where the number of bytes passed on before the stop may
    // vary. It is 0 where the announced length is enough to refuse the body.
    std::size_t most_the_sink_sees;
};

class HttpClientSizeCap : public testing::TestWithParam<CapCase> {};

TEST_P(HttpClientSizeCap, ABodyPastTheCapFailsAndTheSinkNeverGetsMore) {
    const CapCase& c = GetParam();
    // Each case writes a file under its own name, so no case can be served another one's body. The
    // names are plain ASCII, so widening them char by char is enough.
    const std::wstring file = L"/cap/" + std::wstring(c.name, c.name + std::char_traits<char>::length(c.name));
    const std::vector<unsigned char> body = Pattern(c.body_size);
    ASSERT_TRUE(testsupport::WriteHttpFile(file, body));
    // The prefix picks how the server sends the file: /chunked/cap/ChunkedAtTheCap serves
    // /cap/ChunkedAtTheCap without a length.
    const std::wstring path = c.served_by + file;

    ui::HttpClient client;
    const Fetched fetched = Fetch(client, path, c.max_bytes);
    EXPECT_EQ(fetched.ok, c.ok);
    EXPECT_LE(fetched.body.size(), c.most_the_sink_sees);
    // The cap is the client's reason, not the system's: no error code to blame.
    EXPECT_EQ(client.LastError(), 0u);
    if (c.ok) {
        // Makes the bound above exact for a body that fits: every byte has to arrive, in order.
        EXPECT_EQ(fetched.body, body);
    }

    // The version check reads through GetBytes with the same cap.
    const auto bytes = client.GetBytes(ServerURL(path), static_cast<std::size_t>(c.max_bytes));
    EXPECT_EQ(bytes.has_value(), c.ok);
    if (c.ok && bytes) {
        EXPECT_EQ(*bytes, body);
    }
}

constexpr auto kNoLimit = ui::HttpClient::kNoLimit;

// The cap itself is allowed: 4096 bytes pass under a cap of 4096 and 4097 fail, whether the length
// is announced or not. An empty body passes even a cap of 0.
INSTANTIATE_TEST_SUITE_P(Http, HttpClientSizeCap,
                         testing::Values(
                             // The announced length alone fails it: no byte of the body is taken.
                             CapCase{"AnnouncedPastTheCap", L"", 10000, 4096, false, 0},
                             CapCase{"AnnouncedOneBytePast", L"", 4097, 4096, false, 0},
                             CapCase{"AnnouncedAtTheCap", L"", 4096, 4096, true, 4096},
                             CapCase{"AnnouncedWithoutCap", L"", 100000, kNoLimit, true, 100000},
                             // No length announced: the body is stopped once it grows past the cap.
                             CapCase{"ChunkedPastTheCap", L"/chunked", 100000, 4096, false, 4096},
                             CapCase{"ChunkedOneBytePast", L"/chunked", 4097, 4096, false, 4096},
                             CapCase{"ChunkedAtTheCap", L"/chunked", 4096, 4096, true, 4096},
                             CapCase{"ChunkedWithoutCap", L"/chunked", 100000, kNoLimit, true, 100000},
                             CapCase{"EmptyWithZeroCap", L"/chunked", 0, 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A path on which the server falls silent, and the kind of request sent to it.
struct StallCase {
    const char* name;
    friend void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }
    const wchar_t* path;
    bool head;
    int status;  // of the answer that came, 0 for none
};

class HttpClientStall : public testing::TestWithParam<StallCase> {};

TEST_P(HttpClientStall, SilenceForTheDeadlineEndsTheTransfer) {
    const StallCase& c = GetParam();
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/stalled/file.bin", Pattern(64 * 1024)));
    ui::HttpClient client;
    // Short enough to keep the test quick, and far below the time the server stays silent.
    client.SetStallTimeout(1s);

    // The steady clock is not moved by changes to the system time, so the difference is the time
    // really spent.
    const auto start = std::chrono::steady_clock::now();
    const bool ok = c.head ? client.Head(ServerURL(c.path)) : Fetch(client, c.path).ok;
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_FALSE(ok);
    // The status outlives the failure: a body that stops half way still leaves the 200 that came
    // before it, so a 200 alone does not mean the transfer is complete.
    EXPECT_EQ(client.LastStatus(), c.status);
    // The server would keep quiet for two minutes.
    EXPECT_LT(took, 15s);
}

INSTANTIATE_TEST_SUITE_P(Http, HttpClientStall,
                         testing::Values(StallCase{"BodyStopsHalfWay", L"/stall/stalled/file.bin", false, 200},
                                         StallCase{"NoAnswerToGet", L"/silent/stalled/file.bin", false, 0},
                                         StallCase{"NoAnswerToHead", L"/silent/stalled/file.bin", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One client is used throughout, since the point is that each request replaces the error left by
// the one before.
TEST(HttpClientLastError, NamesTheSystemsReasonUntilTheNextRequest) {
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/last-error/file.bin", Pattern(100)));
    ui::HttpClient client;
    client.SetStallTimeout(1s);

    EXPECT_FALSE(client.Head(ServerURL(L"/silent/last-error/file.bin")));
    EXPECT_EQ(client.LastStatus(), 0);
    EXPECT_NE(client.LastError(), 0u);  // no answer: the system says why (a time-out)

    // A success in between must clear the time-out's code, or the 404 below would seem to have a
    // system error too.
    EXPECT_TRUE(Fetch(client, L"/last-error/file.bin").ok);
    EXPECT_EQ(client.LastError(), 0u);

    // This file was never written, so the server answers 404 and Head returns false although the
    // exchange itself worked.
    EXPECT_FALSE(client.Head(ServerURL(L"/last-error/missing.bin")));
    EXPECT_EQ(client.LastStatus(), 404);
    EXPECT_EQ(client.LastError(), 0u);  // an answer came: its status is the reason
}

// 40 pieces 50 ms apart: about two seconds in all, never a second without a byte.
constexpr std::size_t kTrickledSize = 40 * 1024;

// The deadline has to count from the last byte received. Counted from the start of the request,
// one second would cut this two-second body off half way.
TEST(HttpClientSlowBody, ASteadyBodyOutlivesTheStallDeadline) {
    const std::vector<unsigned char> body = Pattern(kTrickledSize);
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/slow/steady.bin", body));
    ui::HttpClient client;
    client.SetStallTimeout(1s);
    std::uint64_t last_received = 0;
    std::optional<std::uint64_t> last_total;
    const Fetched fetched = Fetch(client, L"/trickle/slow/steady.bin", ui::HttpClient::kNoLimit,
                                  [&](std::uint64_t received, std::optional<std::uint64_t> total) {
                                      // Overwritten on each call, so the last report is what
                                      // remains after the transfer.
                                      last_received = received;
                                      last_total = total;
                                      return true;
                                  });
    EXPECT_TRUE(fetched.ok);
    EXPECT_EQ(fetched.body, body);
    EXPECT_EQ(last_received, kTrickledSize);
    // An empty total would not compare equal, so this also checks that the announced length
    // reached the progress callback.
    EXPECT_EQ(last_total, kTrickledSize);
}

TEST(HttpClientProgress, SayingStopEndsTheTransfer) {
    // Far more than one read, so a stop after the first shows.
    constexpr std::size_t kSize = 1024 * 1024;
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/progress/stopped.bin", Pattern(kSize)));
    ui::HttpClient client;
    // Goes on while nothing has been received, so a report made before the first byte does not
    // stop the transfer too early.
    const Fetched fetched = Fetch(client, L"/progress/stopped.bin", ui::HttpClient::kNoLimit,
                                  [](std::uint64_t received, std::optional<std::uint64_t>) { return received == 0; });
    EXPECT_FALSE(fetched.ok);
    // The body has begun but is not complete: the stop came from progress and not from a request
    // that failed at once.
    EXPECT_GT(fetched.body.size(), 0u);
    EXPECT_LT(fetched.body.size(), kSize);
}

struct ExactCase {
    const char* name;
    friend void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }
    const wchar_t* served_by;  // "" for a plain answer with its length, or a path prefix
    std::size_t body_size;
    std::uint64_t asked;
    bool ok;
    std::size_t most_the_sink_sees;
};

class HttpClientExactSize : public testing::TestWithParam<ExactCase> {};

TEST_P(HttpClientExactSize, OnlyABodyOfTheSizeAskedForArrives) {
    const ExactCase& c = GetParam();
    const std::wstring file = L"/exact/" + std::wstring(c.name, c.name + std::char_traits<char>::length(c.name));
    const std::vector<unsigned char> body = Pattern(c.body_size);
    ASSERT_TRUE(testsupport::WriteHttpFile(file, body));
    ui::HttpClient client;
    std::vector<unsigned char> seen;
    const bool ok = client.GetExactly(
        ServerURL(c.served_by + file),
        [&](const std::uint8_t* data, std::size_t size) {
            seen.insert(seen.end(), data, data + size);
            return true;
        },
        {}, c.asked);
    EXPECT_EQ(ok, c.ok);
    EXPECT_LE(seen.size(), c.most_the_sink_sees);
    if (c.ok) {
        EXPECT_EQ(seen, body);
    }
}

INSTANTIATE_TEST_SUITE_P(Http, HttpClientExactSize,
                         testing::Values(ExactCase{"AnnouncedAsAsked", L"", 5000, 5000, true, 5000},
                                         // Another announced length fails before a byte is read.
                                         ExactCase{"AnnouncedLonger", L"", 5001, 5000, false, 0},
                                         ExactCase{"AnnouncedShorter", L"", 4999, 5000, false, 0},
                                         // Unannounced: cut at the size, or found short at the end.
                                         ExactCase{"ChunkedAsAsked", L"/chunked", 5000, 5000, true, 5000},
                                         ExactCase{"ChunkedLonger", L"/chunked", 5001, 5000, false, 5000},
                                         ExactCase{"ChunkedFarLonger", L"/chunked", 100000, 5000, false, 5000},
                                         ExactCase{"ChunkedShorter", L"/chunked", 4999, 5000, false, 4999}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LimitCase {
    const char* name;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
    const wchar_t* path;
    bool head;
    core::TransferLimits limits;
    bool ok;
    std::chrono::seconds cut_within;  // from the start, when it fails
};

class HttpClientLimits : public testing::TestWithParam<LimitCase> {};

// The stall deadline alone would let a server that drips a byte every half
// second (the whole file in 30 s here) or that keeps its answer back (two
// minutes) hold the transfer: the budget cuts it.
TEST_P(HttpClientLimits, ADripOrASilenceIsCutAtTheDeadlineOrTheRate) {
    const LimitCase& c = GetParam();
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/limits/drip.bin", Pattern(60)));
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/limits/steady.bin", Pattern(kTrickledSize)));
    ui::HttpClient client;
    client.SetStallTimeout(30s);
    client.SetLimits(c.limits);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = c.head ? client.Head(ServerURL(c.path)) : Fetch(client, c.path).ok;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(ok, c.ok);
    if (!c.ok) {
        // Cut within its budget, give or take the last piece's wait.
        EXPECT_LT(took, c.cut_within);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Http, HttpClientLimits,
    testing::Values(LimitCase{"DripPastTheRate", L"/drip/limits/drip.bin", false, {60s, 100, 1s}, false, 5s},
                    LimitCase{"DripPastTheDeadline", L"/drip/limits/drip.bin", false, {3s, 0, 0s}, false, 6s},
                    LimitCase{"SilentGetPastTheDeadline", L"/silent/limits/drip.bin", false, {3s, 0, 0s}, false, 6s},
                    LimitCase{"SilentHeadPastTheDeadline", L"/silent/limits/drip.bin", true, {3s, 0, 0s}, false, 6s},
                    LimitCase{"SilentPastTheGrace", L"/silent/limits/drip.bin", false, {60s, 100, 2s}, false, 6s},
                    // Twenty KiB a second outruns one KiB a second.
                    LimitCase{"SteadyWithinBoth", L"/trickle/limits/steady.bin", false, {20s, 1024, 1s}, true, 0s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClientLimits, OneTransferSharesItsBudgetBetweenHeadAndGet) {
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/limits/shared.bin", Pattern(100)));
    ui::HttpClient client;
    client.SetLimits({3s, 0, 0s});
    client.BeginTransfer();
    EXPECT_TRUE(client.Head(ServerURL(L"/limits/shared.bin")));
    std::this_thread::sleep_for(3500ms);  // the whole budget, gone between the two
    EXPECT_FALSE(Fetch(client, L"/limits/shared.bin").ok);
    // A new transfer has a budget of its own.
    client.BeginTransfer();
    EXPECT_TRUE(Fetch(client, L"/limits/shared.bin").ok);
}

// A row of redirects ending at a real file, and whether the client should reach it.
struct ChainCase {
    const char* name;
    friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
    std::vector<int> statuses;  // of the redirects, in order
    bool ok;
};

class HttpClientRedirects : public testing::TestWithParam<ChainCase> {};

TEST_P(HttpClientRedirects, FollowsTheChainAndNamesTheLastHop) {
    const ChainCase& c = GetParam();
    const std::vector<unsigned char> body = Pattern(3000);
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/chain/end.bin", body));
    // Each hop answers with the rest of the path: /redirect/301/redirect/302/... -> /redirect/302/...
    std::vector<std::wstring> hops;
    std::wstring path = L"/chain/end.bin";
    hops.push_back(path);
    // Built from the end, as each redirect wraps the path it leads to. For 301, 302 the path
    // becomes /redirect/302/chain/end.bin and then /redirect/301/redirect/302/chain/end.bin.
    // Inserting at the front keeps hops in the order they are requested.
    for (auto status = c.statuses.rbegin(); status != c.statuses.rend(); ++status) {
        path = L"/redirect/" + std::to_wstring(*status) + path;
        hops.insert(hops.begin(), path);
    }
    // The log would otherwise still hold the requests of earlier tests, and it is compared as a
    // whole below.
    testsupport::ClearHttpRequestLog();

    ui::HttpClient client;
    const Fetched fetched = Fetch(client, path);

    std::vector<std::wstring> expected_log;
    for (const std::wstring& hop : hops) {
        expected_log.push_back(L"GET " + hop);
    }
    EXPECT_EQ(fetched.ok, c.ok);
    if (c.ok) {
        EXPECT_EQ(fetched.body, body);
        // The URL of the file itself, not the one first asked for.
        EXPECT_EQ(client.FinalURL(), ServerURL(L"/chain/end.bin"));
        EXPECT_EQ(client.LastStatus(), 200);
    } else {
        // The hop past the last one followed is never asked for.
        expected_log.pop_back();
    }
    // Comparing the whole log shows that each hop was asked for once, in order and with GET after
    // every kind of redirect.
    EXPECT_EQ(testsupport::HttpRequestLog(), expected_log);
}

// With kMaxRedirects redirects the file is still reached. With one more, the client requests
// kMaxRedirects + 1 URLs, gets a redirect from the last of them and gives up before asking for the
// file.
INSTANTIATE_TEST_SUITE_P(
    Http, HttpClientRedirects,
    testing::Values(ChainCase{"EveryKind", {301, 302, 303, 307, 308}, true},
                    ChainCase{"TheMostFollowed", std::vector<int>(ui::HttpClient::kMaxRedirects, 302), true},
                    ChainCase{"OneTooMany", std::vector<int>(ui::HttpClient::kMaxRedirects + 1, 302), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
