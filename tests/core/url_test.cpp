#include "core/url.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(ResolveLocation, MakesTheRedirectTargetAbsolute) {
    const std::u16string base = u"http://127.0.0.1:8080/dir/file.txt?x=1";
    EXPECT_EQ(ResolveLocation(base, u"https://other/a.txt"), u"https://other/a.txt");
    EXPECT_EQ(ResolveLocation(base, u"//other/a.txt"), u"http://other/a.txt");
    EXPECT_EQ(ResolveLocation(base, u"/moved/v.txt"), u"http://127.0.0.1:8080/moved/v.txt");
    EXPECT_EQ(ResolveLocation(base, u"v2.txt"), u"http://127.0.0.1:8080/dir/v2.txt");
    EXPECT_EQ(ResolveLocation(u"http://host", u"v.txt"), u"http://host/v.txt");
    EXPECT_EQ(ResolveLocation(u"http://host/a/b/?q=/x", u"c"), u"http://host/a/b/c");
}

}  // namespace
}  // namespace core
