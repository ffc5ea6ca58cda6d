#include "sombrix/settings_store.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/settings_file.h"
#include "win32/directory_listing.h"
#include "win32/locale_compare.h"
#include "win32/system_error.h"
#include "win32/unique_handle.h"
#include "wine_test_support.h"

namespace {

// Settings a user already has on disk.
const std::vector<unsigned char> kOldFile = [] {
    const std::string_view text = "[Options]\r\nShadowSize=7\r\n";
    return std::vector<unsigned char>(text.begin(), text.end());
}();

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

    std::wstring SettingsPath() const { return fDirectory + L"\\property.ini"; }
    std::wstring TemporaryPath() const { return SettingsPath() + L".part"; }

    // What the folder holds, by name.
    std::vector<std::wstring> Entries() const {
        std::vector<std::wstring> names;
        for (const std::u16string& name : ui::NamesIn(testsupport::U(fDirectory), u"*")) {
            names.emplace_back(name.begin(), name.end());
        }
        return names;
    }

    // A save that fails shows the user which file and the system's reason,
    // and the settings they had stay on disk untouched.
    void ExpectSaveRefusedWith(unsigned long error) {
        auto changed = Defaults();
        changed.ShadowSize = 33;
        const auto text = sombrix::SaveSettings(changed);
        ASSERT_TRUE(text.has_value());
        const std::wstring path = SettingsPath();
        EXPECT_EQ(*text, u"ファイル \"" + testsupport::U(path) + u"\" を作成できません。\r\n" +
                             ui::SystemErrorText(error));
        EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()), kOldFile);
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
    EXPECT_FALSE(testsupport::FileExists(TemporaryPath()));
}

TEST_F(SettingsStore, SavingOverAnOldFileLeavesOnlyTheNewFile) {
    ASSERT_TRUE(testsupport::WriteFileBytes(SettingsPath(), kOldFile));
    auto s = Defaults();
    s.ShadowSize = 33;
    ASSERT_FALSE(sombrix::SaveSettings(s).has_value());
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"property.ini"});
    auto loaded = Defaults();
    sombrix::LoadSettings(loaded);
    EXPECT_EQ(loaded, s);
}

TEST_F(SettingsStore, TemporaryThatCannotBeCreatedLeavesTheOldFile) {
    ASSERT_TRUE(testsupport::WriteFileBytes(SettingsPath(), kOldFile));
    ASSERT_TRUE(::CreateDirectoryW(TemporaryPath().c_str(), nullptr));
    ExpectSaveRefusedWith(ERROR_ACCESS_DENIED);
}

TEST_F(SettingsStore, RefusedSwapLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(testsupport::WriteFileBytes(SettingsPath(), kOldFile));
    {
        // Another program reading the file, not sharing its deletion.
        ui::FileHandle reader(::CreateFileW(SettingsPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(reader);
        ExpectSaveRefusedWith(ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()), kOldFile);
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"property.ini"});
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
