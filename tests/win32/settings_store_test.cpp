#include "sombrix/settings_store.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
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

std::optional<std::wstring> EnvironmentVariable(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2];
    const DWORD n = ::GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    if (n == 0 || n >= MAX_PATH * 2) {
        return std::nullopt;
    }
    return std::wstring(value, n);
}

class SettingsStore : public testing::Test {
protected:
    void SetUp() override {
        ::GetCurrentDirectoryW(MAX_PATH, fOldDirectory);
        fOldAppData = EnvironmentVariable(L"APPDATA");
        fDirectory = testsupport::MakeTempDirectory(L"settings");
        fAppData = testsupport::MakeTempDirectory(L"appdata");
        ASSERT_TRUE(::SetCurrentDirectoryW(fDirectory.c_str()));
        // The user's own folder, private to the test: the program finds it through %APPDATA%.
        ASSERT_TRUE(::SetEnvironmentVariableW(L"APPDATA", fAppData.c_str()));
    }
    void TearDown() override {
        ::SetCurrentDirectoryW(fOldDirectory);
        ::SetEnvironmentVariableW(L"APPDATA", fOldAppData ? fOldAppData->c_str() : nullptr);
    }

    core::ShadowSettings Defaults() {
        core::ShadowSettings s(ui::CompareTextLocaleIgnoreCase);
        core::SetDefaultSettings(s);
        return s;
    }

    // Settings as the program writes them, differing from the defaults in size.
    std::vector<unsigned char> ImageWithSize(int size) {
        auto s = Defaults();
        s.ShadowSize = size;
        return core::EncodeSettings(s);
    }

    int SizeIn(const std::wstring& path) {
        auto s = Defaults();
        core::DecodeSettings(testsupport::ReadFileBytes(path), s);
        return s.ShadowSize;
    }

    std::wstring SettingsPath() const { return fDirectory + L"\\property.ini"; }
    std::wstring TemporaryPath() const { return SettingsPath() + L".part"; }
    std::wstring AppDataFolder() const { return fAppData + L"\\Sombrix"; }
    std::wstring AppDataPath() const { return AppDataFolder() + L"\\property.ini"; }

    // What a folder (the current directory unless named) holds, by name.
    std::vector<std::wstring> Entries(const std::wstring& folder = {}) const {
        std::vector<std::wstring> names;
        for (const std::u16string& name : ui::NamesIn(testsupport::U(folder.empty() ? fDirectory : folder), u"*")) {
            names.emplace_back(name.begin(), name.end());
        }
        return names;
    }

    // A save that fails shows the user which file and the system's reason.
    void ExpectSaveRefusedWith(const std::wstring& path, unsigned long error) {
        auto changed = Defaults();
        const auto file = sombrix::LoadSettings(changed);
        changed.ShadowSize = 33;
        const auto text = sombrix::SaveSettings(file, changed);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text,
                  u"ファイル \"" + testsupport::U(path) + u"\" を作成できません。\r\n" + ui::SystemErrorText(error));
    }

    std::wstring fDirectory;
    std::wstring fAppData;
    wchar_t fOldDirectory[MAX_PATH] = {};
    std::optional<std::wstring> fOldAppData;
};

TEST_F(SettingsStore, MissingFileLeavesDefaultsAndTheFolderAsItWas) {
    auto s = Defaults();
    EXPECT_EQ(sombrix::LoadSettings(s), testsupport::U(SettingsPath()));
    EXPECT_EQ(s, Defaults());
    // Finding out that the file could be made must not make it.
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(Entries(fAppData).empty());
}

TEST_F(SettingsStore, RoundTripsThroughTheFileInTheCurrentDirectory) {
    auto s = Defaults();
    const auto file = sombrix::LoadSettings(s);
    s.ShadowSize = 33;
    s.ExcludeClassNames.SetText(u"Shell_TrayWnd\r\nProgman\r\n");
    s.ShadowOffsetY = 6;
    s.ExcludePrograms.SetText(u"game.exe");
    ASSERT_FALSE(sombrix::SaveSettings(file, s).has_value());
    const auto bytes = testsupport::ReadFileBytes(SettingsPath());
    // Version 2: the version-1 fields, the offsets, the pause and the programs.
    EXPECT_EQ(bytes.size(), 82u + 2 * 16 + 2 * (15 + 9) + 2 * 10);
    auto loaded = Defaults();
    EXPECT_EQ(sombrix::LoadSettings(loaded), file);
    EXPECT_EQ(loaded, s);
    EXPECT_EQ(loaded.ExcludeClassNames.Text(), u"Progman\r\nShell_TrayWnd\r\n");
    EXPECT_EQ(loaded.ShadowOffsetY, 6);
    EXPECT_EQ(loaded.ExcludePrograms.Text(), u"game.exe\r\n");
}

TEST_F(SettingsStore, ReplacesALongerOldFileWholly) {
    auto s = Defaults();
    const auto file = sombrix::LoadSettings(s);
    s.IncludeClassNames.SetText(u"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n");
    ASSERT_FALSE(sombrix::SaveSettings(file, s).has_value());
    ASSERT_FALSE(sombrix::SaveSettings(file, Defaults()).has_value());
    EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()).size(), 114u);
}

TEST_F(SettingsStore, SavingOverAnOldFileLeavesOnlyTheNewFile) {
    ASSERT_TRUE(testsupport::WriteFileBytes(SettingsPath(), kOldFile));
    auto s = Defaults();
    const auto file = sombrix::LoadSettings(s);
    s.ShadowSize = 33;
    ASSERT_FALSE(sombrix::SaveSettings(file, s).has_value());
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"property.ini"});
    auto loaded = Defaults();
    EXPECT_EQ(sombrix::LoadSettings(loaded), file);
    EXPECT_EQ(loaded, s);
}

TEST_F(SettingsStore, TemporaryThatCannotBeCreatedLeavesTheOldFile) {
    ASSERT_TRUE(testsupport::WriteFileBytes(SettingsPath(), kOldFile));
    ASSERT_TRUE(::CreateDirectoryW(TemporaryPath().c_str(), nullptr));
    ExpectSaveRefusedWith(SettingsPath(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()), kOldFile);
}

TEST_F(SettingsStore, RefusedSwapLeavesTheOldFileAndNoTemporary) {
    ASSERT_TRUE(testsupport::WriteFileBytes(SettingsPath(), kOldFile));
    {
        // Another program reading the file, not sharing its deletion.
        ui::FileHandle reader(::CreateFileW(SettingsPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(reader);
        ExpectSaveRefusedWith(SettingsPath(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath()), kOldFile);
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"property.ini"});
}

// The current directory cannot take the file (a folder holds its name, which
// keeps it so even for an administrator) and the user's folder fails too: the
// user learns which file, in that folder, could not be written.
TEST_F(SettingsStore, SaveThatFailsInTheUsersFolderNamesThatFile) {
    ASSERT_TRUE(::CreateDirectoryW(SettingsPath().c_str(), nullptr));
    // A file where the Sombrix folder belongs: the folder cannot be made.
    ASSERT_TRUE(testsupport::WriteFileBytes(AppDataFolder(), kOldFile));
    ExpectSaveRefusedWith(AppDataPath(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(testsupport::ReadFileBytes(AppDataFolder()), kOldFile);
    EXPECT_TRUE(Entries(SettingsPath()).empty());
}

// Without %APPDATA% the shell names the user's folder.
TEST_F(SettingsStore, UsersFolderComesFromTheShellWithoutTheVariable) {
    ASSERT_TRUE(::CreateDirectoryW(SettingsPath().c_str(), nullptr));
    wchar_t shell[MAX_PATH] = {};
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, shell), S_OK);
    for (const wchar_t* value : {static_cast<const wchar_t*>(nullptr), L""}) {
        SCOPED_TRACE(value ? "empty" : "unset");
        ::SetEnvironmentVariableW(L"APPDATA", value);
        auto s = Defaults();
        EXPECT_EQ(sombrix::LoadSettings(s), testsupport::U(std::wstring(shell) + L"\\Sombrix\\property.ini"));
    }
}

// What the current directory holds under the settings file's name.
enum class Holds { kNothing, kFile, kFolder };

struct LocationCase {
    const char* name;
    Holds current;
    bool users_file;       // %APPDATA%\Sombrix\property.ini exists, with size 44
    int loaded;            // the size the first load gives (the current directory's file has 7)
    bool in_users_folder;  // where the settings are read and written
};

void PrintTo(const LocationCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsLocation : public SettingsStore, public testing::WithParamInterface<LocationCase> {};

// Whichever place is chosen, the save goes where the load read from, the
// other place is left as it was, and the next start reads the save back.
TEST_P(SettingsLocation, SettingsGoBackToWhereTheyCameFrom) {
    const LocationCase& c = GetParam();
    if (c.current == Holds::kFile) {
        ASSERT_TRUE(testsupport::WriteFileBytes(SettingsPath(), ImageWithSize(7)));
    } else if (c.current == Holds::kFolder) {
        ASSERT_TRUE(::CreateDirectoryW(SettingsPath().c_str(), nullptr));
    }
    if (c.users_file) {
        ASSERT_TRUE(::CreateDirectoryW(AppDataFolder().c_str(), nullptr));
        ASSERT_TRUE(testsupport::WriteFileBytes(AppDataPath(), ImageWithSize(44)));
    }
    const std::wstring chosen = c.in_users_folder ? AppDataPath() : SettingsPath();
    const std::wstring other = c.in_users_folder ? SettingsPath() : AppDataPath();
    const auto other_before = testsupport::ReadFileBytes(other);

    auto s = Defaults();
    const auto file = sombrix::LoadSettings(s);
    EXPECT_EQ(file, testsupport::U(chosen));
    EXPECT_EQ(s.ShadowSize, c.loaded);

    s.ShadowSize = 33;
    ASSERT_EQ(sombrix::SaveSettings(file, s), std::nullopt);
    EXPECT_EQ(SizeIn(chosen), 33);
    EXPECT_EQ(testsupport::ReadFileBytes(other), other_before);
    // No probe and no temporary stay behind in the current directory.
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"property.ini"});
    if (c.current == Holds::kFolder) {
        EXPECT_TRUE(Entries(SettingsPath()).empty());
    }

    auto again = Defaults();
    EXPECT_EQ(sombrix::LoadSettings(again), file);
    EXPECT_EQ(again.ShadowSize, 33);
}

constexpr int kDefaultSize = core::defaults::ShadowSize;

INSTANTIATE_TEST_SUITE_P(, SettingsLocation,
                         testing::Values(
                             // A portable copy in a folder the user may write.
                             LocationCase{"WritableWithoutFile", Holds::kNothing, false, kDefaultSize, false},
                             LocationCase{"WritableWinsOverTheUsersFile", Holds::kNothing, true, kDefaultSize, false},
                             LocationCase{"ExistingFileWinsOverTheUsersFile", Holds::kFile, true, 7, false},
                             // An install folder that only an administrator may write.
                             LocationCase{"UnwritableFirstRun", Holds::kFolder, false, kDefaultSize, true},
                             LocationCase{"UnwritableLaterRun", Holds::kFolder, true, 44, true}),
                         [](const testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

TEST(LocaleCompare, ListsIgnoreCaseTheWayTheSystemDoes) {
    core::ClassNameList list(ui::CompareTextLocaleIgnoreCase);
    list.SetText(u"Notepad\r\nNOTEPAD\r\nＡＢＣ\r\nａｂｃ\r\nÉdit\r\néDIT\r\n");
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_TRUE(list.Contains(u"notepad"));
    EXPECT_TRUE(list.Contains(u"édit"));
    EXPECT_FALSE(list.Contains(u"Edit"));
}

}  // namespace
