#include "core/update_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace core {
namespace {

// The parameters as the program receives them: split at blanks outside quotes, the quotes gone.
std::vector<std::u16string> Split(std::u16string_view line) {
    std::vector<std::u16string> params;
    std::u16string current;
    bool quoted = false;
    bool any = false;
    for (char16_t c : line) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u' ' && !quoted) {
            if (any) {
                params.push_back(current);
            }
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) {
        params.push_back(current);
    }
    return params;
}

TEST(UpdaterParameters, QuoteTheAddressAndReadBackAsTheRequest) {
    const UpdateRequest request{u"http://h/dl/Sombrix 0.4.zip", u"ab12"};
    EXPECT_EQ(UpdaterParameters(request), u"/update \"http://h/dl/Sombrix 0.4.zip\" ab12");
    EXPECT_EQ(UpdateRequestOf(Split(UpdaterParameters(request))), request);
}

struct RequestCase {
    const char* name;
    friend void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::u16string> params;
    std::optional<UpdateRequest> expected;
};

class UpdateRequestOfTest : public testing::TestWithParam<RequestCase> {};

TEST_P(UpdateRequestOfTest, ReadsOnlyAnUpdatersStart) {
    EXPECT_EQ(UpdateRequestOf(GetParam().params), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateRequestOfTest,
    testing::Values(
        RequestCase{"Whole", {u"/update", u"http://h/a.zip", u"ab"}, UpdateRequest{u"http://h/a.zip", u"ab"}},
        RequestCase{"WithoutDigest", {u"/update", u"http://h/a.zip"}, UpdateRequest{u"http://h/a.zip", u""}},
        RequestCase{"WithoutAddress", {u"/update"}, UpdateRequest{}}, RequestCase{"NoParameters", {}, std::nullopt},
        RequestCase{"OtherCase", {u"/Update", u"http://h/a.zip"}, std::nullopt},
        RequestCase{"NotFirst", {u"/a", u"/update", u"http://h/a.zip"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RestartParameters, OpenTheSettingsAndSayTheUpdateStartedIt) {
    const std::vector<std::u16string> params = Split(RestartParameters());
    EXPECT_EQ(params, (std::vector<std::u16string>{u"/a", u"/restart"}));
    EXPECT_TRUE(IsUpdaterRestart(params));
    EXPECT_TRUE(OpensSettings(params[0]));
}

TEST(UpdateNames, AreMadeFromTheExecutablesPath) {
    const UpdateNames names(u"C:\\Apps\\Sombrix (x86)\\Sombrix.exe");
    EXPECT_EQ(names.Folder(), u"C:\\Apps\\Sombrix (x86)");
    EXPECT_EQ(names.ExeName(), u"Sombrix.exe");
    EXPECT_EQ(names.NewExecutableName(), u"Sombrix.exe_");
    EXPECT_EQ(names.BatchPath(), u"C:\\Apps\\Sombrix (x86)\\clearn.bat");
    EXPECT_EQ(names.Exe_Argument(), u"Sombrix.exe /a");
}

TEST(UpdateNames, AtADrivesRootKeepTheOneSeparator) {
    const UpdateNames names(u"E:\\Sombrix.exe");
    EXPECT_EQ(names.Folder(), u"E:");
    EXPECT_EQ(names.BatchPath(), u"E:\\clearn.bat");
}

}  // namespace
}  // namespace core
