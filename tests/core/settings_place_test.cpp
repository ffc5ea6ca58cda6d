#include "core/settings_place.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "tests/core/case_name.h"

namespace core {
namespace {

struct FixedRights : ProcessRights {
    explicit FixedRights(bool elevated) : elevated(elevated) {}
    bool Elevated() const override { return elevated; }
    bool elevated;
};

// The current directory as a case describes it.
struct FixedFolder : SettingsFolderFacts {
    bool exists = false;
    bool can_create = false;
    std::optional<bool> user_can_create;
    bool FileExists() const override { return exists; }
    bool CanCreate() const override { return can_create; }
    std::optional<bool> UserCanCreate() const override { return user_can_create; }
};

struct PlaceCase {
    const char* name;
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
    bool elevated;
    bool exists;
    bool can_create;
    std::optional<bool> user_can_create;
    SettingsPlace expected;
};

class SettingsPlaceTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlaceTest, Chooses) {
    const auto& c = GetParam();
    FixedFolder folder;
    folder.exists = c.exists;
    folder.can_create = c.can_create;
    folder.user_can_create = c.user_can_create;
    EXPECT_EQ(ChooseSettingsPlace(FixedRights(c.elevated), folder), c.expected);
}

constexpr auto kHere = SettingsPlace::CurrentDirectory;
constexpr auto kAppData = SettingsPlace::UserAppData;

INSTANTIATE_TEST_SUITE_P(Table, SettingsPlaceTest,
                         testing::Values(
                             // The user's normal runs, as before.
                             PlaceCase{"PortableFolder", false, false, true, true, kHere},
                             PlaceCase{"FileAlreadyThere", false, true, false, false, kHere},
                             PlaceCase{"ProtectedFolder", false, false, false, false, kAppData},
                             // An administrator can write to Program Files; the user's later runs cannot.
                             PlaceCase{"ElevatedInProtectedFolder", true, false, true, false, kAppData},
                             PlaceCase{"ElevatedWithoutTheUsersRights", true, false, true, std::nullopt, kAppData},
                             PlaceCase{"ElevatedInTheUsersOwnFolder", true, false, true, true, kHere},
                             PlaceCase{"ElevatedOnAReadOnlyDisk", true, false, false, true, kAppData},
                             PlaceCase{"ElevatedUsesTheFileThere", true, true, true, false, kHere},
                             PlaceCase{"ElevatedUsesTheFileThereWithoutTheUsersRights", true, true, true, std::nullopt,
                                       kHere}),
                         CaseName{});

}  // namespace
}  // namespace core
