// Sombrix started in a folder where "property.ini" cannot be written, as an
// install under "Program Files" is started by its Startup shortcut: a setting
// changed on its window goes to the user's own folder without an error at
// exit and is back on the next start from the same folder; only a save that
// fails there too is reported.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "remote_query.h"
#include "running_program.h"
#include "win32/directory_listing.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"

namespace {

constexpr int kNewSize = 30;

// The shadow size edit: the first edit of the page with the colour swatches.
HWND ShadowSizeEdit(HWND main) {
    HWND found = nullptr;
    ui::ForEachChildWindow(main, [&](HWND frame) {
        if (testsupport::ClassOf(frame) != L"ui.Frame" || !testsupport::FindDescendant(frame, L"ui.ColorSwatch")) {
            return true;
        }
        ui::ForEachChildWindow(frame, [&](HWND control) {
            if (_wcsicmp(testsupport::ClassOf(control).c_str(), L"Edit") == 0) {
                found = control;
            }
            return found == nullptr;
        });
        return false;
    });
    return found;
}

// The settings window that "/a" opens, once its pages are there.
struct SettingsWindow {
    HWND size_edit = nullptr;
    HWND apply = nullptr;
};

SettingsWindow OpenedSettings(HWND main) {
    SettingsWindow controls;
    testsupport::WaitUntil([&] {
        controls = {ShadowSizeEdit(main), testsupport::FindDescendant(main, L"Button", L"適用")};
        return ::IsWindowVisible(main) && controls.size_edit && controls.apply;
    });
    return controls;
}

// The texts of the boxes a process shows, one line each.
std::wstring BoxTexts(DWORD pid) {
    std::wstring texts;
    for (HWND box : testsupport::TopLevelWindowsOf(pid, L"#32770")) {
        if (::IsWindowVisible(box)) {
            for (const std::wstring& text : testsupport::StaticTextsOf(box)) {
                texts += text + L"\n";
            }
        }
    }
    return texts;
}

std::vector<std::wstring> Entries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const std::u16string& name : ui::NamesIn(testsupport::U(folder), u"*")) {
        names.emplace_back(name.begin(), name.end());
    }
    return names;
}

class SettingsFallback : public testing::Test {
protected:
    void SetUp() override {
        fDirectory = testsupport::MakeTempDirectory(L"protected");
        // A folder in the file's place: nobody, administrator or not, can
        // write "property.ini" here.
        ASSERT_TRUE(::CreateDirectoryW(SettingsFolderInTheWay().c_str(), nullptr));
        // The user's own folder, private to the test; the programs it starts
        // inherit the variable.
        fAppData = testsupport::MakeTempDirectory(L"roaming");
        wchar_t old[MAX_PATH * 2];
        const DWORD n = ::GetEnvironmentVariableW(L"APPDATA", old, MAX_PATH * 2);
        if (n > 0 && n < MAX_PATH * 2) {
            fOldAppData.emplace(old, n);
        }
        ASSERT_TRUE(::SetEnvironmentVariableW(L"APPDATA", fAppData.c_str()));
    }
    void TearDown() override { ::SetEnvironmentVariableW(L"APPDATA", fOldAppData ? fOldAppData->c_str() : nullptr); }

    std::wstring SettingsFolderInTheWay() const { return fDirectory + L"\\property.ini"; }

    std::wstring fDirectory;
    std::wstring fAppData;
    std::optional<std::wstring> fOldAppData;
};

TEST_F(SettingsFallback, SizeAppliedInAProtectedFolderIsBackOnTheNextStart) {
    {
        RunningProgram sombrix(L"/a", fDirectory);
        HWND main = sombrix.MainWindow();
        ASSERT_NE(main, nullptr);
        const SettingsWindow settings = OpenedSettings(main);
        ASSERT_NE(settings.size_edit, nullptr) << "no shadow page on the settings window";
        EXPECT_EQ(EditText(settings.size_edit), std::to_wstring(core::defaults::ShadowSize));

        const std::wstring size_text = std::to_wstring(kNewSize);
        SendTo(settings.size_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(size_text.c_str()));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(settings.apply) != FALSE; }));
        SendTo(settings.apply, BM_CLICK, 0, 0);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !::IsWindowEnabled(settings.apply); }));

        // Closed as a user closes it: it ends on its own, with no box to answer.
        sombrix.PostClose();
        ASSERT_TRUE(testsupport::WaitUntil([&] { return sombrix.WaitForExit(0) || !BoxTexts(sombrix.Id()).empty(); }));
        EXPECT_TRUE(sombrix.WaitForExit(0)) << "a box at exit: " << BoxTexts(sombrix.Id());
    }

    core::ShadowSettings saved(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(saved);
    core::DecodeSettings(testsupport::ReadFileBytes(fAppData + L"\\Sombrix\\property.ini"), saved);
    EXPECT_EQ(saved.ShadowSize, kNewSize);
    // Nothing was left in the program's folder on the way.
    EXPECT_EQ(Entries(fDirectory), std::vector<std::wstring>{L"property.ini"});
    EXPECT_TRUE(Entries(SettingsFolderInTheWay()).empty());

    RunningProgram again(L"/a", fDirectory);
    HWND main = again.MainWindow();
    ASSERT_NE(main, nullptr);
    const SettingsWindow settings = OpenedSettings(main);
    ASSERT_NE(settings.size_edit, nullptr) << "no shadow page on the settings window";
    EXPECT_EQ(EditText(settings.size_edit), std::to_wstring(kNewSize));
    EXPECT_TRUE(again.Close());
}

// Where the user's folder cannot take the settings either, the user is told
// which file could not be written there, and the program still ends.
TEST_F(SettingsFallback, SaveThatFailsInTheUsersFolderIsReportedAndTheProgramStillEnds) {
    // A file where the Sombrix folder belongs: the folder cannot be made.
    ASSERT_TRUE(testsupport::WriteFileBytes(fAppData + L"\\Sombrix", {'x'}));
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    sombrix.PostClose();
    HWND box = sombrix.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(testsupport::WindowText(box), L"Sombrix");
    const std::wstring named = L"ファイル \"" + fAppData + L"\\Sombrix\\property.ini\" を作成できません。";
    EXPECT_NE(BoxTexts(sombrix.Id()).find(named), std::wstring::npos) << BoxTexts(sombrix.Id());
    PressOk(box);
    EXPECT_TRUE(sombrix.WaitForExit());
    EXPECT_TRUE(Entries(SettingsFolderInTheWay()).empty());
}

}  // namespace
