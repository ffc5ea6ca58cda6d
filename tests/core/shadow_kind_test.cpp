/*
 * Pins the numbers under which the shadow modes are stored, and checks that other numbers yield no
 * mode.
 */
#include <gtest/gtest.h>

#include "core/shadow_kind.h"

namespace {

TEST(ShadowModeFromSetting, NamesTheOfferedModesAndNothingElse) {
    using core::ShadowMode;
    EXPECT_EQ(core::ShadowModeFromSetting(0), ShadowMode::Solid);
    EXPECT_EQ(core::ShadowModeFromSetting(1), ShadowMode::Linear);
    EXPECT_EQ(core::ShadowModeFromSetting(2), ShadowMode::Sigmoid);
    for (std::int32_t damaged : {-1, 3, 255, INT32_MIN, INT32_MAX}) {
        EXPECT_FALSE(core::ShadowModeFromSetting(damaged).has_value()) << damaged;
    }
    // Converting a mode to its number and back must return it, so both functions change together.
    for (ShadowMode mode : {ShadowMode::Solid, ShadowMode::Linear, ShadowMode::Sigmoid}) {
        EXPECT_EQ(core::ShadowModeFromSetting(core::SettingOf(mode)), mode);
    }
}

}  // namespace
