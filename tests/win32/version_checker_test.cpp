// The version check against the tests' web server on 127.0.0.1: what Source
// holds for each kind of answer, and that nothing is fetched after a failed HEAD.
#include "sombrix/version_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/application.h"
#include "wine_test_support.h"

namespace {

struct CheckResult {
    bool ended = false;
    std::u16string url;
    std::u16string source;
};

// Runs one check as the program does: the result arrives through OnTerminate
// on this (the UI) thread.
CheckResult RunCheck(const std::wstring& path) {
    CheckResult result;
    auto* checker = new sombrix::TVersionChecker();  // frees itself
    const std::wstring url = testsupport::HttpURL(path);
    checker->URL.assign(url.begin(), url.end());
    checker->OnTerminate = [&result, checker] {
        result.ended = true;
        result.url = checker->URL;
        result.source = checker->Source;
    };
    checker->Start(/*idle_priority=*/false);
    testsupport::WaitUntil(
        [&] {
            testsupport::PumpMessages(std::chrono::milliseconds(20));
            return result.ended;
        },
        std::chrono::seconds(60));
    return result;
}

std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

using testsupport::U;

struct ServedCase {
    const char* name;
    const wchar_t* file;               // written to the server's folder
    std::vector<unsigned char> body;
    const wchar_t* requested;          // the path the check asks for
    const char16_t* source;            // what the check gives
    const wchar_t* final_path;         // where it says the file came from
    std::vector<std::wstring> log;     // the requests the server saw
    friend void PrintTo(const ServedCase& c, std::ostream* os) { *os << c.name; }
};

class VersionCheck : public testing::TestWithParam<ServedCase> {
protected:
    ui::Application app{u"Sombrix"};
};

TEST_P(VersionCheck, GivesTheDecodedTextOrNothing) {
    const ServedCase& c = GetParam();
    ASSERT_TRUE(testsupport::WriteHttpFile(c.file, c.body));
    testsupport::ClearHttpRequestLog();
    const CheckResult result = RunCheck(c.requested);
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.source, c.source);
    if (c.final_path) {
        EXPECT_EQ(result.url, U(testsupport::HttpURL(c.final_path)));
    }
    EXPECT_EQ(testsupport::HttpRequestLog(), c.log);
}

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

TEST(VersionCheckNoServer, ADeadPortEndsTheCheckWithNothing) {
    ui::Application app{u"Sombrix"};
    CheckResult result;
    auto* checker = new sombrix::TVersionChecker();
    checker->URL = u"http://127.0.0.1:9/sombrix/version32.txt";
    checker->OnTerminate = [&result, checker] {
        result.ended = true;
        result.source = checker->Source;
    };
    checker->Start(false);
    testsupport::WaitUntil([&] {
        testsupport::PumpMessages(std::chrono::milliseconds(20));
        return result.ended;
    }, std::chrono::seconds(60));
    EXPECT_TRUE(result.ended);
    EXPECT_EQ(result.source, u"");
}

}  // namespace
