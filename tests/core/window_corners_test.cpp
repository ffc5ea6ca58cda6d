#include "core/window_corners.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace core {
namespace {

// --- The system's radius ---------------------------------------------------------

struct SystemCase {
    const char* name;
    friend void PrintTo(const SystemCase& c, std::ostream* os) { *os << c.name; }
    std::uint32_t build;
    bool remote_session;
    std::int32_t radius;
};

class SystemCornerRadius : public testing::TestWithParam<SystemCase> {};

TEST_P(SystemCornerRadius, IsEightOnWindows11AtItsConsole) {
    EXPECT_EQ(SystemCornerRadiusAt96(GetParam().build, GetParam().remote_session), GetParam().radius);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SystemCornerRadius,
    testing::Values(SystemCase{"Windows10", 19045, false, 0}, SystemCase{"FirstWindows11", 22000, false, 8},
                    SystemCase{"LaterWindows11", 26100, false, 8}, SystemCase{"Windows11RemoteSession", 26100, true, 0},
                    SystemCase{"Windows10RemoteSession", 19045, true, 0}, SystemCase{"BuildUnknown", 0, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- One window's radius -----------------------------------------------------------

struct WindowCase {
    const char* name;
    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
    std::int32_t system_radius;
    WindowCorners window;
    std::int32_t radius;
};

class WindowCornerRadius : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowCornerRadius, IsTheSystemsWhereTheSystemRoundsTheWindow) {
    EXPECT_EQ(CornerRadiusAt96(GetParam().system_radius, GetParam().window), GetParam().radius);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowCornerRadius,
    testing::Values(
        // What Windows 11 tells: never the wish.
        WindowCase{"WishUnread", 8, {}, 8},
        WindowCase{"WishUnreadMaximized", 8, {.Maximized = true, .Preference = std::nullopt}, 0},
        WindowCase{"WishUnreadArranged", 8, {.Arranged = true, .Preference = std::nullopt}, 0},
        WindowCase{"WishUnreadSystemRoundsNothing", 0, {}, 0},
        // A system that tells the wish.
        WindowCase{"AsksForTheDefault", 8, {.Preference = CornerPreference::Default}, 8},
        WindowCase{"AsksForRound", 8, {.Preference = CornerPreference::Round}, 8},
        WindowCase{"AsksForSmall", 8, {.Preference = CornerPreference::RoundSmall}, 4},
        WindowCase{"AsksForSquare", 8, {.Preference = CornerPreference::DoNotRound}, 0},
        // No wish rounds what the system leaves square.
        WindowCase{"AsksForRoundMaximized", 8, {.Maximized = true, .Preference = CornerPreference::Round}, 0},
        WindowCase{"AsksForSmallArranged", 8, {.Arranged = true, .Preference = CornerPreference::RoundSmall}, 0},
        WindowCase{"AsksForSmallSystemRoundsNothing", 0, {.Preference = CornerPreference::RoundSmall}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
