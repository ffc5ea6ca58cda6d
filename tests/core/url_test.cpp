/*
 * Pins two rules about web addresses: which redirect target may be followed from a given source,
 * and where the address of a signature file lies. One parameterized test feeds a table of source
 * and target pairs to RedirectAllowed, and a separate test compares three results of
 * SignatureURLOf. Each check is a single call on UTF-16 text with no shared state.
 */
#include "core/url.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

struct RedirectCase {
    const char* name;
    // GoogleTest finds this friend by argument-dependent lookup and prints the row's name on a
    // failure instead of the struct's raw bytes.
    friend void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }
    std::u16string from;
    std::u16string to;
    bool allowed;
};

class RedirectAllowedTable : public testing::TestWithParam<RedirectCase> {};

// Letter case must not decide the outcome: an upper-case HTTPS source with an http target is still
// a step down. A target without its own scheme is refused, so relative targets have to be resolved
// before the call.
TEST_P(RedirectAllowedTable, OnlyToHttpOrHttpsAndNeverDownFromHttps) {
    EXPECT_EQ(RedirectAllowed(GetParam().from, GetParam().to), GetParam().allowed);
}

// The last argument makes each row's name the suffix of its test, so the names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RedirectAllowedTable,
    testing::Values(RedirectCase{"HttpToHttp", u"http://a/x", u"http://b/y", true},
                    RedirectCase{"HttpToHttps", u"http://a/x", u"https://b/y", true},
                    RedirectCase{"HttpsToHttps", u"https://a/x", u"https://b/y", true},
                    RedirectCase{"HttpsToHttp", u"https://a/x", u"http://a/x", false},
                    RedirectCase{"HttpsToUpperCaseHttp", u"https://a/x", u"HTTP://a/x", false},
                    RedirectCase{"HttpsToMixedCaseHttp", u"https://a/x", u"Http://a/x", false},
                    RedirectCase{"UpperCaseHttpsToHttp", u"HTTPS://a/x", u"http://a/x", false},
                    RedirectCase{"UpperCaseHttpsToHttps", u"HTTPS://a/x", u"https://b/y", true},
                    RedirectCase{"HttpsToUpperCaseHttps", u"https://a/x", u"HTTPS://b/y", true},
                    RedirectCase{"HttpToMixedCaseHttp", u"http://a/x", u"Http://b/y", true},
                    RedirectCase{"Ftp", u"http://a/x", u"ftp://b/y", false},
                    RedirectCase{"File", u"http://a/x", u"file:///C:/Windows/win.ini", false},
                    RedirectCase{"JavaScript", u"http://a/x", u"javascript:alert(1)", false},
                    RedirectCase{"SchemeThatStartsLikeHttp", u"http://a/x", u"httpx://b/y", false},
                    RedirectCase{"SchemeThatStartsLikeHttps", u"http://a/x", u"https-x://b/y", false},
                    RedirectCase{"HttpAfterSomethingElse", u"http://a/x", u"x-http://b/y", false},
                    RedirectCase{"NetworkPathUnresolved", u"http://a/x", u"//b/y", false},
                    RedirectCase{"AbsolutePathUnresolved", u"http://a/x", u"/y", false},
                    RedirectCase{"RelativeNameUnresolved", u"http://a/x", u"y", false},
                    RedirectCase{"RelativeNameWithColonLater", u"http://a/x", u"y/http://b", false},
                    RedirectCase{"LeadingSpace", u"http://a/x", u" http://b/y", false},
                    RedirectCase{"Empty", u"http://a/x", u"", false},
                    RedirectCase{"ColonOnly", u"http://a/x", u":", false}),
    [](const auto& info) { return std::string(info.param.name); });

// With ?channel=beta the suffix lands on version64.txt and the query follows unchanged. Added at
// the very end, it would become part of the query value.
TEST(SignatureURL, FollowsTheFileNameBeforeAnyQuery) {
    EXPECT_EQ(SignatureURLOf(u"https://h/sombrix/version64.txt"), u"https://h/sombrix/version64.txt.sig");
    EXPECT_EQ(SignatureURLOf(u"https://h/sombrix/version64.txt?channel=beta"),
              u"https://h/sombrix/version64.txt.sig?channel=beta");
    EXPECT_EQ(SignatureURLOf(u"https://h/v.txt#top"), u"https://h/v.txt.sig#top");
}

}  // namespace
}  // namespace core
