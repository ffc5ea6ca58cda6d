#include "sombrix/settings_store.h"

#include <gtest/gtest.h>

#include "core/settings_file.h"
#include "win32/locale_compare.h"
#include "wine_test_support.h"

namespace {

class SettingsStore : public testing::Test {
protected:
    void SetUp() override {
        ::GetCurrentDirectoryW(MAX_PATH, fOldDirectory);
        fDirectory = testsupport::MakeTempDirectory(L"settings");
        ASSERT_TRUE(::SetCurrentDirectoryW(fDirectory.c_str()));
    }
    void TearDown() override { ::SetCurrentDirectoryW(fOldDirectory); }

    core::ShadowSettings Defaults() {
        core::ShadowSettings s(ui::CompareTextLocaleIgnoreCase);
        core::SetDefaultSettings(s);
        return s;
    }

    std::wstring fDirectory;
    wchar_t fOldDirectory[MAX_PATH] = {};
};

TEST_F(SettingsStore, MissingFileLeavesDefaults) {
    auto s = Defaults();
    sombrix::LoadSettings(s);
    EXPECT_EQ(s, Defaults());
}

TEST_F(SettingsStore, RoundTripsThroughTheFileInTheCurrentDirectory) {
    auto s = Defaults();
    s.ShadowSize = 33;
    s.ExcludeClassNames.SetText(u"Shell_TrayWnd\r\nProgman\r\n");
    ASSERT_FALSE(sombrix::SaveSettings(s).has_value());
    const auto bytes = testsupport::ReadFileBytes(fDirectory + L"\\property.ini");
    EXPECT_EQ(bytes.size(), 65u + 2 * 16 + 2 * (15 + 9));
    auto loaded = Defaults();
    sombrix::LoadSettings(loaded);
    EXPECT_EQ(loaded, s);
    EXPECT_EQ(loaded.ExcludeClassNames.Text(), u"Progman\r\nShell_TrayWnd\r\n");
}

TEST_F(SettingsStore, ReplacesALongerOldFileWholly) {
    auto s = Defaults();
    s.IncludeClassNames.SetText(u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n");
    ASSERT_FALSE(sombrix::SaveSettings(s).has_value());
    ASSERT_FALSE(sombrix::SaveSettings(Defaults()).has_value());
    EXPECT_EQ(testsupport::ReadFileBytes(fDirectory + L"\\property.ini").size(), 97u);
}

TEST_F(SettingsStore, UnwritableFileGivesAnErrorText) {
    ASSERT_TRUE(::CreateDirectoryW((fDirectory + L"\\property.ini").c_str(), nullptr));
    const auto error = sombrix::SaveSettings(Defaults());
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(u"property.ini"), std::u16string::npos);
    EXPECT_NE(error->find(u"作成できません"), std::u16string::npos);
}

TEST(LocaleCompare, ListsIgnoreCaseTheWayTheSystemDoes) {
    core::ClassNameList list(ui::CompareTextLocaleIgnoreCase);
    list.SetText(u"Notepad\r\nNOTEPAD\r\nＡＢＣ\r\nａｂｃ\r\nÉdit\r\néDIT\r\n");
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_TRUE(list.Contains(u"notepad"));
    EXPECT_TRUE(list.Contains(u"édit"));
    EXPECT_FALSE(list.Contains(u"Edit"));
}

}  // namespace
