// Both programs in their user's language: under an English and under a
// Japanese display language, every window shows the texts of that language's
// table, read from outside as the user sees them. Wine takes a program's
// display language from the Unix locale that this test process started with,
// which its programs inherit: each case runs in the process of its language
// (the Japanese ones with the other tests, the English ones as the ctest
// entry e2e_english) and is skipped in the other. The other tests hold the
// Japanese wording of the windows they drive.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/text_format.h"
#include "remote_query.h"
#include "running_program.h"
#include "update_fixture.h"
#include "user_input.h"
#include "win32/tray_icon.h"
#include "win32/unique_handle.h"
#include "win32/user_language.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"
#include "winlister_process.h"

namespace {

using core::TextId;

constexpr int kExcludeTab = 1;
constexpr int kVersionTab = 3;

struct LanguageCase {
    const char* name;
    core::Language language;
    const char* locale;  // the Unix locale that gives it
    // A few texts as words, so that a table which says the wrong thing cannot pass.
    const wchar_t* shadow_tab;
    const wchar_t* version_title;  // of the 64-bit build; the 32-bit one is not run
    const wchar_t* tray_exit;
    const wchar_t* update_failed;
    const wchar_t* copy_all;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

const LanguageCase kLanguages[] = {
    {"English", core::Language::English, "en_US.UTF-8", L"Shadow", L"Sombrix 64-bit", L"Exit", L"The update failed.",
     L"Copy all"},
    {"Japanese", core::Language::Japanese, "ja_JP.UTF-8", L"影", L"Sombrix 64bit", L"終了",
     L"アップデートに失敗しました。", L"すべてコピー"},
};

std::string CaseName(const testing::TestParamInfo<LanguageCase>& info) {
    return info.param.name;
}

std::wstring Wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

std::wstring TextOf(const LanguageCase& c, TextId id) {
    return Wide(core::TextIn(c.language, id));
}

std::vector<std::wstring> TextsOf(const LanguageCase& c, std::initializer_list<TextId> ids) {
    std::vector<std::wstring> texts;
    for (const TextId id : ids) {
        texts.push_back(TextOf(c, id));
    }
    return texts;
}

// The texts of the visible windows under root: captions of labels, buttons,
// check boxes and group boxes on the page that shows.
std::vector<std::wstring> VisibleTexts(HWND root) {
    std::vector<std::wstring> texts;
    ui::ForEachChildWindow(root, [&](HWND child) {
        if (::IsWindowVisible(child)) {
            texts.push_back(testsupport::WindowText(child));
        }
        return true;
    });
    return texts;
}

// The keys of the texts that no visible window under root shows, in one line.
std::string MissingTexts(HWND root, const LanguageCase& c, std::initializer_list<TextId> ids) {
    const auto shown = VisibleTexts(root);
    std::string missing;
    for (const TextId id : ids) {
        if (std::find(shown.begin(), shown.end(), TextOf(c, id)) == shown.end()) {
            missing += std::string(core::TextKey(id)) + " ";
        }
    }
    return missing;
}

bool HasJapanese(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(),
                       [](wchar_t ch) { return (ch >= 0x3000 && ch <= 0x9FFF) || (ch >= 0xFF00 && ch <= 0xFFEF); });
}

// In English nothing under root may be left in Japanese (a text that never
// went through the tables): the ones that are, in one line.
std::string JapaneseLeft(HWND root, const LanguageCase& c) {
    std::string left;
    if (c.language == core::Language::English) {
        for (const std::wstring& text : VisibleTexts(root)) {
            if (HasJapanese(text)) {
                left += updatetest::Narrow(text);
                left += " | ";
            }
        }
    }
    return left;
}

// Escape closes a popup menu as the user's key would.
bool CloseWithEscape(HWND popup) {
    ::PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    return testsupport::WaitUntil([&] { return !::IsWindow(popup) || !::IsWindowVisible(popup); });
}

// A click on a tab of Sombrix's settings window, as the user opens a page.
void ClickTab(HANDLE process, HWND tabs, int index) {
    RECT tab = AskRect(process, tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index));
    ::MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&tab), 2);
    ClickMouse(CentreOf(tab));
}

// Why a case cannot run in this process: the programs started here speak
// this process's display language. Empty when it can.
std::string ElsewhereReason(const LanguageCase& c) {
    if (ui::LanguageOfUser() == c.language) {
        return {};
    }
    return std::string("runs under LANG=") + c.locale +
           (c.language == core::Language::English ? ", as the ctest entry e2e_english" : ", with the other tests");
}

class InLanguage : public testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        if (const std::string elsewhere = ElsewhereReason(GetParam()); !elsewhere.empty()) {
            GTEST_SKIP() << elsewhere;
        }
        fDirectory = testsupport::MakeTempDirectory(L"language");
    }
    std::wstring fDirectory;
};

class SombrixInLanguage : public InLanguage {};

TEST_P(SombrixInLanguage, TheSettingsWindowShowsItsTabsButtonsAndPagesInTheLanguage) {
    const LanguageCase& c = GetParam();
    RunningProgram sombrix(L"/a", fDirectory);
    const HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
    const HWND tabs = testsupport::FindDescendant(main, WC_TABCONTROLW);
    ASSERT_NE(tabs, nullptr);
    const ui::KernelHandle process(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, sombrix.Id()));

    const auto captions = TabCaptions(process.Get(), tabs);
    EXPECT_EQ(captions,
              TextsOf(c, {TextId::SettingsTabShadow, TextId::SettingsTabExcludedWindows,
                          TextId::SettingsTabAddedWindows, TextId::SettingsTabVersion, TextId::SettingsTabStartup}));
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), c.shadow_tab);

    // The shadow page shows first, under the window's own buttons.
    EXPECT_EQ(MissingTexts(main, c,
                           {TextId::SettingsButtonApply, TextId::SettingsButtonTray, TextId::ShadowPageSize,
                            TextId::ShadowPageStyle, TextId::ShadowPageInnerShift, TextId::ShadowPageSigmoidFactor,
                            TextId::ShadowPageShowDelay, TextId::ShadowPageFadeDuration, TextId::ShadowPageActiveColor,
                            TextId::ShadowPageInactiveColor, TextId::ShadowPageOpacity, TextId::ShadowPageSample,
                            TextId::ShadowPageReset}),
              "");
    HWND style = nullptr;
    ui::ForEachChildWindow(main, [&](HWND child) {
        if (!style && testsupport::ClassOf(child) == WC_COMBOBOXW && ::IsWindowVisible(child)) {
            style = child;
        }
        return true;
    });
    ASSERT_NE(style, nullptr) << "no style box on the shadow page";
    EXPECT_EQ(ComboItems(style), TextsOf(c, {TextId::ShadowPageStyleSolid, TextId::ShadowPageStyleLinear,
                                             TextId::ShadowPageStyleSigmoid}));
    EXPECT_EQ(JapaneseLeft(main, c), "");

    // A rule page, opened with its tab.
    ClickTab(process.Get(), tabs, kExcludeTab);
    const std::initializer_list<TextId> rule_page = {TextId::RulePageClassNames, TextId::RulePageFindClassName,
                                                     TextId::RulePageStyle,      TextId::RulePageExStyle,
                                                     TextId::RulePageLock,       TextId::RulePageReset};
    EXPECT_TRUE(testsupport::WaitUntil([&] { return MissingTexts(main, c, rule_page).empty(); }))
        << "missing on the rule page: " << MissingTexts(main, c, rule_page);
    EXPECT_EQ(JapaneseLeft(main, c), "");

    // The version page: its title line names the build's word size.
    ClickTab(process.Get(), tabs, kVersionTab);
    const std::initializer_list<TextId> version_page = {TextId::VersionPageVersion,     TextId::VersionPageLatest,
                                                        TextId::VersionPageCheck,       TextId::VersionPageAutoCheck,
                                                        TextId::VersionPageAutoUpdate,  TextId::VersionPageRunAsAdmin,
                                                        TextId::VersionPageReleaseNotes};
    EXPECT_TRUE(testsupport::WaitUntil([&] { return MissingTexts(main, c, version_page).empty(); }))
        << "missing on the version page: " << MissingTexts(main, c, version_page);
    const auto shown = VisibleTexts(main);
    const std::u16string_view title_words[] = {u"Sombrix", sizeof(void*) == 8 ? u"64" : u"32"};
    const std::wstring title =
        Wide(core::FormatPattern(core::TextIn(c.language, TextId::VersionPageTitle), title_words));
    EXPECT_NE(std::find(shown.begin(), shown.end(), title), shown.end()) << updatetest::Narrow(title);
    if (sizeof(void*) == 8) {
        EXPECT_EQ(title, c.version_title);
    }
    EXPECT_EQ(JapaneseLeft(main, c), "");

    EXPECT_TRUE(sombrix.Close());
}

TEST_P(SombrixInLanguage, TheTrayMenuShowsItsItemsInTheLanguage) {
    const LanguageCase& c = GetParam();
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sombrix.TrayIconShown(); }));

    // A right click on the icon, as the shell reports it to the icon's window.
    constexpr UINT kTrayCallback = WM_APP + 1;
    ::PostMessageW(sombrix.TrayWindow(), kTrayCallback, MAKEWPARAM(600, 500),
                   MAKELPARAM(WM_CONTEXTMENU, ui::TrayIcon::kIconId));
    const HWND menu = sombrix.WaitForPopupMenu();
    ASSERT_NE(menu, nullptr) << "no menu came for the tray icon";
    const auto items = MenuItems(menu);
    EXPECT_EQ(items, TextsOf(c, {TextId::TrayMenuSettings, TextId::TrayMenuPause, TextId::TrayMenuExit}));
    EXPECT_NE(std::find(items.begin(), items.end(), c.tray_exit), items.end());
    EXPECT_TRUE(CloseWithEscape(menu));

    EXPECT_TRUE(sombrix.Close());
}

INSTANTIATE_TEST_SUITE_P(Languages, SombrixInLanguage, testing::ValuesIn(kLanguages), CaseName);

class WinListerInLanguage : public InLanguage {};

TEST_P(WinListerInLanguage, ItsLabelsColumnsAndMenuAreInTheLanguage) {
    const LanguageCase& c = GetParam();
    WinListerProcess lister(fDirectory);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.Main() && ::IsWindowVisible(lister.Main()); }));

    EXPECT_EQ(ColumnCaptions(lister.Process(), lister.List()),
              TextsOf(c, {TextId::WinListerColumnClassName, TextId::WinListerColumnText, TextId::WinListerColumnStyle,
                          TextId::WinListerColumnExStyle, TextId::WinListerColumnProcess,
                          TextId::WinListerColumnProcessId, TextId::WinListerColumnState}));
    EXPECT_EQ(MissingTexts(lister.Main(), c, {TextId::WinListerFinderHint, TextId::WinListerFilter}), "");
    EXPECT_EQ(JapaneseLeft(lister.Main(), c), "");

    // Shift+F10 on the list: its menu.
    ::PostMessageW(lister.List(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(lister.List()), MAKELPARAM(-1, -1));
    const HWND menu = lister.WaitForPopupMenu();
    ASSERT_NE(menu, nullptr) << "no menu came for the list";
    const auto items = MenuItems(menu);
    EXPECT_EQ(items, (std::vector<std::wstring>{TextOf(c, TextId::WinListerMenuCopyClassName) + L"\t" +
                                                    TextOf(c, TextId::WinListerMenuCopyClassNameKey),
                                                TextOf(c, TextId::WinListerMenuCopyAll), L"",
                                                TextOf(c, TextId::WinListerMenuStyleDetails),
                                                TextOf(c, TextId::WinListerMenuExStyleDetails)}));
    EXPECT_NE(std::find(items.begin(), items.end(), c.copy_all), items.end());
    EXPECT_TRUE(CloseWithEscape(menu));
}

INSTANTIATE_TEST_SUITE_P(Languages, WinListerInLanguage, testing::ValuesIn(kLanguages), CaseName);

// The update, started for an archive that the server no longer has.
class UpdateFailureInLanguage : public updatetest::SelfUpdate, public testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override {
        if (const std::string elsewhere = ElsewhereReason(GetParam()); !elsewhere.empty()) {
            GTEST_SKIP() << elsewhere;
        }
        SelfUpdate::SetUp();
    }
};

TEST_P(UpdateFailureInLanguage, TheUpdaterAndItsFailureBoxSpeakTheLanguage) {
    const LanguageCase& c = GetParam();
    // The signed file names an archive the server does not have.
    const std::string version_file =
        "$version=9.9.9.9\r\n$url=" + updatetest::Narrow(testsupport::HttpURL(L"/release/gone.zip")) +
        "\r\n$sha256=" + std::string(64, '0') + "\r\n" + updatetest::FactsOf(1000);
    Serve({version_file.begin(), version_file.end()});
    ProgramProcess updater(fExe, L"/update", fFolder);
    const HWND box = WaitForUpdaterBox();
    ASSERT_NE(box, nullptr) << "the failed update said nothing";
    const auto box_texts = testsupport::StaticTextsOf(box);
    EXPECT_TRUE(updatetest::Contains(box_texts, TextOf(c, TextId::UpdateFailed)));
    EXPECT_TRUE(updatetest::Contains(box_texts, c.update_failed));
    // Behind it, the update window with its caption and what went wrong.
    const auto windows = WindowsOfCopy(L"TFormAutoUpdate");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(testsupport::WindowText(windows.front()), TextOf(c, TextId::UpdateCaption));
    EXPECT_TRUE(updatetest::Contains(testsupport::StaticTextsOf(windows.front()), TextOf(c, TextId::UpdateNotFound)));

    PressOk(box);
    EXPECT_NE(WaitForRestartedCopy(), nullptr) << "the program did not come back after the failed update";
}

INSTANTIATE_TEST_SUITE_P(Languages, UpdateFailureInLanguage, testing::ValuesIn(kLanguages), CaseName);

}  // namespace
