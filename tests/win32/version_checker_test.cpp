// The version check against the tests' web server on 127.0.0.1: what Source
// holds for each kind of answer, that nothing is fetched after a failed HEAD,
// and what the maker's signature beside the file makes of it.
#include "sombrix/version_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/release_facts.h"
#include "sombrix/release_fetch.h"
#include "sombrix/update_keys.h"
#include "win32/application.h"
#include "win32/worker_link.h"
#include "wine_test_support.h"

namespace {

// Carries a finished check's outcome out of the worker: RunCheck's second callback copies the
// fields while the worker still exists, and the parameterised tests compare them with their row.
// The tests first prepare the server's folder and empty its request log, then run the check, then
// compare the text, the trust and the requests seen.
struct CheckResult {
    // Stays false when the wait runs out. The tests look at it first, because the other defaults
    // (empty text, Unverified) are also valid outcomes and would hide a check that hung.
    bool ended = false;
    std::u16string url;
    std::u16string source;
    core::ReleaseTrust trust = core::ReleaseTrust::Unverified;
};

// Runs one check as the program does: the result arrives through OnTerminate
// on this (the UI) thread.
CheckResult RunCheck(const std::wstring& path, std::vector<core::EcdsaP256PublicKey> keys = {}) {
    CheckResult result;
    // Declared after the result, so it is destroyed first: its callback holds a reference to that
    // result.
    ui::WorkerLink<sombrix::TVersionChecker> checker;
    checker.Start(
        [&](sombrix::TVersionChecker& worker) {
            const std::wstring url = testsupport::HttpURL(path);
            // Copied unit by unit from wchar_t to char16_t; both are 16 bits on Windows, so
            // nothing is lost.
            worker.URL.assign(url.begin(), url.end());
            worker.Keys = std::move(keys);
            // Short, so that the row with a silent server ends well inside the 60-second wait
            // below.
            worker.StallTimeout = std::chrono::seconds(2);
        },
        [&result](sombrix::TVersionChecker& worker) {
            result.ended = true;
            result.url = worker.URL;
            result.source = worker.Source;
            result.trust = worker.Trust;
        });
    testsupport::WaitUntil(
        [&] {
            // The finishing callback comes through this thread's messages, so the wait has to pump
            // them; a plain sleep would leave ended false until the limit.
            testsupport::PumpMessages(std::chrono::milliseconds(20));
            return result.ended;
        },
        std::chrono::seconds(60));
    return result;
}

// Suits text literals only: a string_view made from a literal stops at the first zero byte, which
// is why the UTF-16 row lists its bytes one by one.
std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

using testsupport::U;

struct ServedCase {
    const char* name;
    // May differ from the requested path: /status/404/v/unused.txt is asked for while
    // /v/unused.txt exists, so the failure comes from the prefix and not from an absent file.
    const wchar_t* file;               // written to the server's folder
    std::vector<unsigned char> body;
    const wchar_t* requested;          // the path the check asks for
    const char16_t* source;            // what the check gives
    // Null where the check gives no text; the address is then not compared.
    const wchar_t* final_path;         // where it says the file came from
    // Compared whole and in order, so an extra, absent or repeated request fails the row.
    std::vector<std::wstring> log;     // the requests the server saw
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its
    // raw bytes.
    friend void PrintTo(const ServedCase& c, std::ostream* os) { *os << c.name; }
};

class VersionCheck : public testing::TestWithParam<ServedCase> {
protected:
    ui::Application app{u"Sombrix"};
};

TEST_P(VersionCheck, GivesTheDecodedTextOrNothing) {
    const ServedCase& c = GetParam();
    ASSERT_TRUE(testsupport::WriteHttpFile(c.file, c.body));
    // The log is compared whole below, so requests from earlier tests must go first.
    testsupport::ClearHttpRequestLog();
    const CheckResult result = RunCheck(c.requested);
    ASSERT_TRUE(result.ended);
    // The byte order mark is dropped and each line comes out ending in CR LF, whatever it ended
    // in: "a.zip\n修正" gives "a.zip\r\n修正\r\n", and the lone \r in the big-endian row becomes \r\n
    // too.
    EXPECT_EQ(result.source, c.source);
    // RunCheck was given no keys, so NoKey is expected in every row, failed fetches included. None
    // of the logs holds a .sig request either: without a key the signature is not asked for.
    EXPECT_EQ(result.trust, core::ReleaseTrust::NoKey);
    if (c.final_path) {
        EXPECT_EQ(result.url, U(testsupport::HttpURL(c.final_path)));
    }
    EXPECT_EQ(testsupport::HttpRequestLog(), c.log);
}

// The rows cover decoding, then failures at each step. A failed HEAD leaves a log of one line; the
// cut body gets as far as GET, yet its partial text is discarded. After a redirect, the GET goes
// straight to the address the HEAD ended at.
INSTANTIATE_TEST_SUITE_P(
    Served, VersionCheck,
    testing::Values(
        ServedCase{"utf8",
                   L"/v/good.txt",
                   Bytes("\xEF\xBB\xBF$version=0.4.0.0\r\n$url=http://h/a.zip\n\xE4\xBF\xAE\xE6\xAD\xA3"),
                   L"/v/good.txt",
                   u"$version=0.4.0.0\r\n$url=http://h/a.zip\r\n修正\r\n",
                   L"/v/good.txt",
                   {L"HEAD /v/good.txt", L"GET /v/good.txt"}},
        ServedCase{"utf16 big-endian",
                   L"/v/be.txt",
                   {0xFE, 0xFF, 0x00, '$', 0x00, 'v', 0x00, '=', 0x00, '1', 0x00, '\r', 0x66, 0x42},
                   L"/v/be.txt",
                   u"$v=1\r\n時\r\n",
                   L"/v/be.txt",
                   {L"HEAD /v/be.txt", L"GET /v/be.txt"}},
        ServedCase{"shift_jis without a mark",
                   L"/v/sjis.txt",
                   Bytes("\x8F\x43\x90\xB3\r\n$version=1"),  // 修正
                   L"/v/sjis.txt",
                   u"修正\r\n$version=1\r\n",
                   L"/v/sjis.txt",
                   {L"HEAD /v/sjis.txt", L"GET /v/sjis.txt"}},
        ServedCase{"empty body", L"/v/empty.txt", {}, L"/v/empty.txt", u"", nullptr,
                   {L"HEAD /v/empty.txt", L"GET /v/empty.txt"}},
        ServedCase{"404 on HEAD", L"/v/unused.txt", Bytes("x"), L"/status/404/v/unused.txt", u"", nullptr,
                   {L"HEAD /status/404/v/unused.txt"}},
        ServedCase{"HEAD refused", L"/v/nohead.txt", Bytes("x"), L"/nohead/v/nohead.txt", u"", nullptr,
                   {L"HEAD /nohead/v/nohead.txt"}},
        ServedCase{"302 to another path",
                   L"/v/moved.txt",
                   Bytes("$version=2\n"),
                   L"/redirect/302/v/moved.txt",
                   u"$version=2\r\n",
                   L"/v/moved.txt",
                   {L"HEAD /redirect/302/v/moved.txt", L"HEAD /v/moved.txt", L"GET /v/moved.txt"}},
        ServedCase{"connection closed", L"/v/unused.txt", Bytes("x"), L"/close/v/unused.txt", u"", nullptr,
                   {L"HEAD /close/v/unused.txt"}},
        ServedCase{"body cut short", L"/v/long.txt", Bytes("$version=3\r\nnotes notes notes\r\n"),
                   L"/cut/v/long.txt", u"", nullptr, {L"HEAD /cut/v/long.txt", L"GET /cut/v/long.txt"}}));

// The keys of this test build (tests/keys); the server signs with their private halves.
std::vector<core::EcdsaP256PublicKey> BuildKeys() { return sombrix::BuiltInUpdateKeys(); }

struct SignedCase {
    const char* name;
    const wchar_t* requested;
    // A key name for SignHttpFile; null leaves the file with no .sig beside it.
    const wchar_t* signer;   // the key the server signs with, or none
    bool altered_after;      // the file changes after it was signed, as a breach would
    const wchar_t* silence;  // a path the server never answers
    core::ReleaseTrust trust;
    std::vector<std::wstring> log;
    friend void PrintTo(const SignedCase& c, std::ostream* os) { *os << c.name; }
};

class SignedVersionCheck : public testing::TestWithParam<SignedCase> {
protected:
    ui::Application app{u"Sombrix"};
};

TEST_P(SignedVersionCheck, TrustsOnlyTheMakersSignatureAndAlwaysGivesTheText) {
    const SignedCase& c = GetParam();
    const std::string text = "\xEF\xBB\xBF$version=0.4.0.0\r\n$url=http://127.0.0.1/a.zip\r\n新しい版\r\n";
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/s/version.txt", {text.begin(), text.end()}));
    // The rows share one file name, so a signature left by an earlier row would otherwise be found
    // by the row that expects none.
    ASSERT_TRUE(testsupport::DeleteHttpFile(L"/s/version.txt.sig"));
    if (c.signer) {
        ASSERT_TRUE(testsupport::SignHttpFile(L"/s/version.txt", c.signer));
    }
    if (c.altered_after) {
        // Only the archive name differs, a.zip against evil.zip. The .sig made above still belongs
        // to the old bytes, and the notes stay the same, so the text comparison below holds for
        // this row too.
        const std::string breached = "\xEF\xBB\xBF$version=0.4.0.0\r\n$url=http://127.0.0.1/evil.zip\r\n新しい版\r\n";
        ASSERT_TRUE(testsupport::WriteHttpFile(L"/s/version.txt", {breached.begin(), breached.end()}));
    }
    testsupport::ClearHttpRequestLog();
    if (c.silence) {
        testsupport::SilenceHttpPath(c.silence);
    }
    const CheckResult result = RunCheck(c.requested, BuildKeys());
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.trust, c.trust);
    // The version and the notes come whatever the signature says.
    EXPECT_NE(result.source.find(u"新しい版"), std::u16string::npos);
    EXPECT_EQ(testsupport::HttpRequestLog(), c.log);
    // The checks above are EXPECTs, so this runs even after one of them fails.
    testsupport::ClearHttpRequestLog();
}

// Both release and next-release are among the build's keys, so either signature verifies; the
// stranger's does not. The .sig name is added to the address the file finally came from: the
// redirect row asks for /s/version.txt.sig, not for a path under /redirect/302.
INSTANTIATE_TEST_SUITE_P(
    Served, SignedVersionCheck,
    testing::Values(
        SignedCase{"signed by the current key", L"/s/version.txt", L"release", false, nullptr,
                   core::ReleaseTrust::Verified,
                   {L"HEAD /s/version.txt", L"GET /s/version.txt", L"HEAD /s/version.txt.sig",
                    L"GET /s/version.txt.sig"}},
        SignedCase{"signed by the next key", L"/s/version.txt", L"next-release", false, nullptr,
                   core::ReleaseTrust::Verified,
                   {L"HEAD /s/version.txt", L"GET /s/version.txt", L"HEAD /s/version.txt.sig",
                    L"GET /s/version.txt.sig"}},
        SignedCase{"signed by a stranger", L"/s/version.txt", L"stranger", false, nullptr,
                   core::ReleaseTrust::Unverified,
                   {L"HEAD /s/version.txt", L"GET /s/version.txt", L"HEAD /s/version.txt.sig",
                    L"GET /s/version.txt.sig"}},
        SignedCase{"altered after signing", L"/s/version.txt", L"release", true, nullptr,
                   core::ReleaseTrust::Unverified,
                   {L"HEAD /s/version.txt", L"GET /s/version.txt", L"HEAD /s/version.txt.sig",
                    L"GET /s/version.txt.sig"}},
        SignedCase{"no signature: HEAD 404, no GET", L"/s/version.txt", nullptr, false, nullptr,
                   core::ReleaseTrust::Unverified,
                   {L"HEAD /s/version.txt", L"GET /s/version.txt", L"HEAD /s/version.txt.sig"}},
        SignedCase{"a server silent on the signature", L"/s/version.txt", L"release", false, L"/s/version.txt.sig",
                   core::ReleaseTrust::Unverified,
                   {L"HEAD /s/version.txt", L"GET /s/version.txt", L"HEAD /s/version.txt.sig"}},
        SignedCase{"beside the file where a redirect led",
                   L"/redirect/302/s/version.txt", L"release", false, nullptr, core::ReleaseTrust::Verified,
                   {L"HEAD /redirect/302/s/version.txt", L"HEAD /s/version.txt", L"GET /s/version.txt",
                    L"HEAD /s/version.txt.sig", L"GET /s/version.txt.sig"}}));

TEST(VersionCheckFacts, TheFactsBehindTheNulComeWithTheSource) {
    ui::Application app{u"Sombrix"};
    const std::string file =
        std::string("\xEF\xBB\xBF$version=0.4.0.0\r\nnote\r\n") + '\0' + "$channel=64bit\r\n$size=5\r\n";
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/v/facts.txt", Bytes(file)));
    const CheckResult result = RunCheck(L"/v/facts.txt");
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(core::SplitVersionLines(result.source), (std::vector<std::u16string>{u"$version=0.4.0.0", u"note"}));
    EXPECT_EQ(core::ReleaseFactsOf(result.source), (core::ReleaseFacts{u"64bit", 5, std::nullopt}));
}

TEST(VersionCheckLimits, AServerThatDripsTheFileIsCutWithinTheChecksDeadline) {
    ui::Application app{u"Sombrix"};
    // A byte every half second: never silent for the stall deadline, and a
    // minute for the whole file.
    const std::string file = "$version=0.4.0.0\r\n" + std::string(120 - 18, 'x');
    ASSERT_TRUE(testsupport::WriteHttpFile(L"/sombrix/drip/version.txt", Bytes(file)));
    const auto start = std::chrono::steady_clock::now();
    const CheckResult result = RunCheck(L"/drip/sombrix/drip/version.txt");
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.source, u"");
    EXPECT_LT(took, sombrix::CheckLimits().Total + std::chrono::seconds(3));
}

TEST(VersionCheckNoServer, ADeadPortEndsTheCheckWithNothing) {
    ui::Application app{u"Sombrix"};
    CheckResult result;
    ui::WorkerLink<sombrix::TVersionChecker> checker;
    // Set up by hand, since RunCheck builds its address from the tests' server and this one must
    // point at a port where nothing answers.
    checker.Start([](sombrix::TVersionChecker& worker) { worker.URL = u"http://127.0.0.1:9/sombrix/version32.txt"; },
                  [&result](sombrix::TVersionChecker& worker) {
                      result.ended = true;
                      result.source = worker.Source;
                  });
    testsupport::WaitUntil([&] {
        testsupport::PumpMessages(std::chrono::milliseconds(20));
        return result.ended;
    }, std::chrono::seconds(60));
    // Needed beside the next line: the source starts out empty, so a check that never ended would
    // pass that comparison alone.
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.source, u"");
}

}  // namespace
