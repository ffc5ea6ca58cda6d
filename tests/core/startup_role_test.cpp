/*
 * Checks two functions that read the start parameters, each with a table of cases run through one
 * parameterized test. The first table covers which role a start takes and whether another instance
 * was looked for; the second covers which switches are recognised.
 */
#include "core/startup_role.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

// The expected role goes with whether the callback must run, since a right role reached by asking
// needlessly is a failure too.
struct RoleCase {
    const char* name;
    // Lets a failure message show the case's name instead of the raw bytes of the struct.
    friend void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::u16string> params;
    bool other_instance;
    StartupRole expected;
    bool asks_lock;
};

class StartupRoleTest : public testing::TestWithParam<RoleCase> {};

TEST_P(StartupRoleTest, DecidesRole) {
    const auto& c = GetParam();
    bool asked = false;
    // The callback stands in for the check for another instance and records that it was called, so
    // the test sees the question as well as the answer.
    const auto role = DecideStartupRole(c.params, [&] {
        asked = true;
        return c.other_instance;
    });
    EXPECT_EQ(role, c.expected);
    EXPECT_EQ(asked, c.asks_lock);
}

// Pins how parameters match: /update counts in first place, in lower case and as a whole word, and
// decides without asking. /restart matches in any case and also after another parameter, but not
// with a suffix; it changes the outcome from Stop to Yield when another instance exists.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupRoleTest,
    testing::Values(
        RoleCase{"FirstStart", {}, false, StartupRole::Normal, true},
        RoleCase{"SecondStart", {}, true, StartupRole::Stop, true},
        RoleCase{"SecondStartWithSwitches", {u"/h", u"/a"}, true, StartupRole::Stop, true},
        RoleCase{"Update", {u"/update", u"http://x/a.zip"}, true, StartupRole::Update, false},
        RoleCase{"UpdateWithoutAddress", {u"/update"}, false, StartupRole::Update, false},
        RoleCase{"UpperCaseUpdateIsNormal", {u"/UPDATE"}, false, StartupRole::Normal, true},
        RoleCase{"UpperCaseUpdateStops", {u"/UPDATE"}, true, StartupRole::Stop, true},
        RoleCase{"UpdateNotFirst", {u"/a", u"/update"}, false, StartupRole::Normal, true},
        RoleCase{"UpdateWithSuffix", {u"/updates"}, false, StartupRole::Normal, true},
        // A start from the update never closes the instance it finds.
        RoleCase{"RestartAfterTheUpdaterEnded", {u"/a", u"/restart"}, false, StartupRole::Normal, true},
        RoleCase{"RestartFindsAnotherInstance", {u"/a", u"/restart"}, true, StartupRole::Yield, true},
        RoleCase{"RestartAnyCase", {u"/RESTART"}, true, StartupRole::Yield, true},
        RoleCase{"RestartWithSuffixIsNoRestart", {u"/restarts"}, true, StartupRole::Stop, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
    const char* name;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::u16string> params;
    bool hide_tray;
    bool open_settings;
};

class StartupSwitchTest : public testing::TestWithParam<SwitchCase> {};

// Both flags are checked in every case, so a switch that also set the other one would fail.
TEST_P(StartupSwitchTest, Parses) {
    const auto& c = GetParam();
    const auto s = ParseStartupSwitches(c.params);
    EXPECT_EQ(s.HideTrayIcon, c.hide_tray);
    EXPECT_EQ(s.OpenSettings, c.open_settings);
}

// The letter after the slash decides, in either case and at any position: /hide and /hx count as
// /h, /Auto as /a. A bare slash, a missing slash or a full-width letter sets nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupSwitchTest,
    testing::Values(SwitchCase{"None", {}, false, false},
                    SwitchCase{"Hide", {u"/h"}, true, false},
                    SwitchCase{"HideUpper", {u"/H"}, true, false},
                    SwitchCase{"HideLongWord", {u"/hide"}, true, false},
                    SwitchCase{"Open", {u"/a"}, false, true},
                    SwitchCase{"OpenMixedCase", {u"/Auto"}, false, true},
                    SwitchCase{"Both", {u"x", u"/a", u"/H"}, true, true},
                    SwitchCase{"LaterParameter", {u"foo", u"bar", u"/hx"}, true, false},
                    SwitchCase{"NoSlash", {u"h", u"a", u"-h"}, false, false},
                    SwitchCase{"SlashAlone", {u"/"}, false, false},
                    SwitchCase{"FullWidthIsNotASwitch", {u"/Ｈ"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
