#include "core/startup_role.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

struct FixedRights : ProcessRights {
    explicit FixedRights(bool elevated) : elevated(elevated) {}
    bool Elevated() const override { return elevated; }
    bool elevated;
};

const FixedRights kNormalRights(false);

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
    const auto role = DecideStartupRole(c.params, kNormalRights, [&] {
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

struct ElevatedCase {
    const char* name;
    friend void PrintTo(const ElevatedCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::u16string> params;
    bool elevated;
    bool other_instance;
    StartupRole expected;
    bool asks_lock;
};

class ElevatedStartupRoleTest : public testing::TestWithParam<ElevatedCase> {};

TEST_P(ElevatedStartupRoleTest, DecidesRole) {
    const auto& c = GetParam();
    bool asked = false;
    const auto role = DecideStartupRole(c.params, FixedRights(c.elevated), [&] {
        asked = true;
        return c.other_instance;
    });
    EXPECT_EQ(role, c.expected);
    EXPECT_EQ(asked, c.asks_lock);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ElevatedStartupRoleTest,
    testing::Values(
        // The batch of an updater run as administrator starts the program elevated.
        ElevatedCase{"ElevatedRestartHandsOver", {u"/a", u"/restart"}, true, false, StartupRole::HandOver, false},
        ElevatedCase{
            "ElevatedRestartHandsOverWhileAnotherRuns", {u"/a", u"/restart"}, true, true, StartupRole::HandOver, false},
        ElevatedCase{"UnelevatedRestartRuns", {u"/a", u"/restart"}, false, false, StartupRole::Normal, true},
        ElevatedCase{"UnelevatedRestartYields", {u"/a", u"/restart"}, false, true, StartupRole::Yield, true},
        // Where the shell itself runs elevated (no split token), its start is
        // elevated too and runs: it must never be handed on again.
        ElevatedCase{
            "HandedOverStartRunsElevated", {u"/a", u"/restart", u"/fromshell"}, true, false, StartupRole::Normal, true},
        ElevatedCase{
            "HandedOverStartAnyCase", {u"/a", u"/restart", u"/FromShell"}, true, true, StartupRole::Yield, true},
        // A user who runs the program as administrator gets it so.
        ElevatedCase{"ElevatedPlainStartRuns", {}, true, false, StartupRole::Normal, true},
        ElevatedCase{"ElevatedSecondStartStops", {u"/a"}, true, true, StartupRole::Stop, true},
        ElevatedCase{
            "ElevatedUpdaterIsTheUpdater", {u"/update", u"http://x/a.zip"}, true, false, StartupRole::Update, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandOverParametersTest, AreTheUpdatesRestartMarkedAsHandedOver) {
    const std::u16string params = HandOverParameters();
    const std::vector<std::u16string> split = {u"/a", u"/restart", u"/fromshell"};
    EXPECT_EQ(params, u"/a /restart /fromshell");
    // What the shell starts is again the update's restart, which waits for
    // the instance the update closed, opens the settings window and shows
    // the tray icon; and it is never handed over again.
    EXPECT_TRUE(IsUpdaterRestart(split));
    EXPECT_TRUE(ParseStartupSwitches(split).OpenSettings);
    EXPECT_FALSE(ParseStartupSwitches(split).HideTrayIcon);
    EXPECT_EQ(DecideStartupRole(split, FixedRights(true), [] { return false; }), StartupRole::Normal);
}

struct AfterHandOverCase {
    const char* name;
    friend void PrintTo(const AfterHandOverCase& c, std::ostream* os) { *os << c.name; }
    bool handed;
    bool other_instance;
    StartupRole expected;
    bool asks_lock;
};

class AfterHandOverTest : public testing::TestWithParam<AfterHandOverCase> {};

TEST_P(AfterHandOverTest, EndsOrRunsItself) {
    const auto& c = GetParam();
    bool asked = false;
    const auto role = RoleAfterHandOver(c.handed, [&] {
        asked = true;
        return c.other_instance;
    });
    EXPECT_EQ(role, c.expected);
    EXPECT_EQ(asked, c.asks_lock);
}

INSTANTIATE_TEST_SUITE_P(Table, AfterHandOverTest,
                         testing::Values(
                             // The shell's start waits for the lock: this one must not take it.
                             AfterHandOverCase{"HandedEndsWithoutTheLock", true, false, StartupRole::Yield, false},
                             // No shell to take it: the program still runs after the update.
                             AfterHandOverCase{"NoShellRunsHere", false, false, StartupRole::Normal, true},
                             AfterHandOverCase{"NoShellAndAnotherRunsYields", false, true, StartupRole::Yield, true}),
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
