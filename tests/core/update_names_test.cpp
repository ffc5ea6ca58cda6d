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

TEST(UpdaterParameters, AreTheSwitchAloneAndReadBackAsAnUpdatersStart) {
    EXPECT_EQ(UpdaterParameters(), u"/update");
    EXPECT_TRUE(IsUpdaterStart(Split(UpdaterParameters())));
}

struct StartCase {
    const char* name;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::u16string> params;
    bool updater;
};

class IsUpdaterStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(IsUpdaterStartTest, ReadsOnlyTheFirstParameter) {
    EXPECT_EQ(IsUpdaterStart(GetParam().params), GetParam().updater);
}

// What follows the switch (an address and a digest, as older pages passed)
// is never read: the updater takes its archive from the signed file.
INSTANTIATE_TEST_SUITE_P(
    Table, IsUpdaterStartTest,
    testing::Values(StartCase{"Alone", {u"/update"}, true},
                    StartCase{"WithAnAddressAndDigest", {u"/update", u"http://evil/x.zip", u"ab"}, true},
                    StartCase{"NoParameters", {}, false}, StartCase{"OtherCase", {u"/Update"}, false},
                    StartCase{"NotFirst", {u"/a", u"/update"}, false}),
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
