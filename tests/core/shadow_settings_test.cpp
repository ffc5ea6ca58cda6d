#include "core/shadow_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

// What a first start without a settings file runs with.
TEST(ShadowSettings, FreshSettingsHoldTheDefaults) {
    ShadowSettings s(CompareTextOrdinalIgnoreCase);
    s.ExcludeClassNames.Add(u"Stale");
    s.ExcludePrograms.Add(u"stale.exe");
    s.IncludePrograms.Add(u"stale.exe");
    s.ShadowOffsetX = 5;
    s.ShadowOffsetY = -5;
    s.PauseFullScreen = true;
    SetDefaultSettings(s);
    EXPECT_EQ(s.ShadowSize, 18);
    EXPECT_EQ(s.ShadowColor, 0x4B000000u);
    EXPECT_EQ(s.ShadowColorF, 0x80000000u);
    EXPECT_EQ(s.IncludeWStyle, 0x10400000u);
    EXPECT_EQ(s.IncludeWStyleEx, 0u);
    EXPECT_EQ(s.ExcludeWStyle, 0u);
    EXPECT_EQ(s.ExcludeWStyleEx, 0u);
    EXPECT_EQ(s.SampleBackColor, 0xFFFFFFFFu);
    EXPECT_EQ(s.InnerShift, 3);
    EXPECT_EQ(s.ShadowMode, 2);
    EXPECT_EQ(s.Sigmoid, 40);
    EXPECT_EQ(s.ShowDelay, 300);
    EXPECT_EQ(s.ShowDuration, 300);
    EXPECT_TRUE(s.AutoCheck);
    const std::vector<std::u16string> included(s.IncludeClassNames.Items().begin(), s.IncludeClassNames.Items().end());
    EXPECT_EQ(included, std::vector<std::u16string>{u"DV2ControlHost"});
    EXPECT_EQ(s.ExcludeClassNames.Count(), 0u);
    EXPECT_EQ(s.ShadowOffsetX, 0);
    EXPECT_EQ(s.ShadowOffsetY, 0);
    EXPECT_FALSE(s.PauseFullScreen);
    EXPECT_EQ(s.ExcludePrograms.Count(), 0u);
    EXPECT_EQ(s.IncludePrograms.Count(), 0u);
}

}  // namespace
}  // namespace core
