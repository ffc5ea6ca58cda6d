// Holding Sombrix's shadows back under Wine, as a user does it: from the tray
// menu, and by the setting that pauses them while a full-screen program is
// in front. Driven and read from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/text.h"
#include "program_process.h"
#include "remote_query.h"
#include "running_program.h"
#include "strip_probe.h"
#include "test_window.h"
#include "win32/application.h"
#include "win32/tray_icon.h"
#include "win32/user_language.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

using testsupport::CaptionedWindow;
using testsupport::ColourWindow;

std::wstring TextOf(core::TextId id) {
    const std::u16string_view text = core::TextIn(ui::LanguageOfUser(), id);
    return std::wstring(text.begin(), text.end());
}

// Sombrix's strips that show, wherever they are.
std::vector<HWND> ShownStrips(DWORD pid) {
    std::vector<HWND> shown;
    for (HWND strip : testsupport::TopLevelWindowsOf(pid, L"TFormDusklet_1")) {
        if (::IsWindowVisible(strip)) {
            shown.push_back(strip);
        }
    }
    return shown;
}

// Opens the tray icon's menu with a right click, as the shell reports it,
// and chooses its item at `index` with the keyboard.
bool ChooseTrayMenuItem(const RunningProgram& sombrix, int index, const std::wstring& expected_caption) {
    constexpr UINT kTrayCallback = WM_APP + 1;
    ::PostMessageW(sombrix.TrayWindow(), kTrayCallback, MAKEWPARAM(600, 500),
                   MAKELPARAM(WM_CONTEXTMENU, ui::TrayIcon::kIconId));
    const HWND menu = const_cast<RunningProgram&>(sombrix).WaitForPopupMenu();
    if (menu == nullptr) {
        ADD_FAILURE() << "no menu came for the tray icon";
        return false;
    }
    const auto items = MenuItems(menu);
    if (static_cast<int>(items.size()) <= index || items[static_cast<std::size_t>(index)] != expected_caption) {
        ADD_FAILURE() << "the tray menu has no such item at " << index;
        return false;
    }
    for (int i = 0; i <= index; ++i) {
        ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    }
    ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    return testsupport::WaitUntil([&] { return !::IsWindow(menu) || !::IsWindowVisible(menu); });
}

class PauseShadows : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"pause"); }

    std::wstring fDirectory;
};

constexpr int kPauseItem = 1;  // after "プロパティ", before "終了"

TEST_F(PauseShadows, TheTrayMenusPauseTakesEveryStripWithinASecondAndChosenAgainBringsThemBack) {
    ui::Application app(u"テスト");
    CaptionedWindow target(RECT{200, 150, 600, 450});
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return HasStrips(target.Handle(), sombrix.Id()); }));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return sombrix.TrayIconShown(); }));

    const auto chosen = std::chrono::steady_clock::now();
    ASSERT_TRUE(ChooseTrayMenuItem(sombrix, kPauseItem, TextOf(core::TextId::TrayMenuPause)));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ShownStrips(sombrix.Id()).empty(); }));
    EXPECT_LE(std::chrono::steady_clock::now() - chosen, 1s) << "the strips went, but slowly";
    const auto tips = TooltipTexts();
    EXPECT_NE(std::find(tips.begin(), tips.end(), TextOf(core::TextId::TrayTipPaused)), tips.end())
        << "the tray's tip does not say it is paused";
    // Paused, it stays paused: no engine runs that could bring them back.
    testsupport::PumpMessages(500ms);
    EXPECT_TRUE(testsupport::TopLevelWindowsOf(sombrix.Id(), L"TFormDusklet_1").empty());

    ASSERT_TRUE(ChooseTrayMenuItem(sombrix, kPauseItem, TextOf(core::TextId::TrayMenuPause)));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HasStrips(target.Handle(), sombrix.Id()); }));
    const auto back = TooltipTexts();
    EXPECT_NE(std::find(back.begin(), back.end(), TextOf(core::TextId::TrayTip)), back.end());
    EXPECT_EQ(std::find(back.begin(), back.end(), TextOf(core::TextId::TrayTipPaused)), back.end());
    EXPECT_TRUE(sombrix.Close());
}

// The setting turned on as a user does it, on the shadow page, applied; the
// window then goes to the tray.
void TurnOnPauseFullScreen(HWND main) {
    HWND box = nullptr;
    HWND apply = nullptr;
    HWND tray = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        box = testsupport::FindDescendant(main, L"Button", TextOf(core::TextId::ShadowPagePauseFullScreen));
        apply = testsupport::FindDescendant(main, L"Button", TextOf(core::TextId::SettingsButtonApply));
        tray = testsupport::FindDescendant(main, L"Button", TextOf(core::TextId::SettingsButtonTray));
        return ::IsWindowVisible(main) && box && apply && tray;
    })) << "no check box to pause while a full-screen program is in front";
    SendTo(box, BM_CLICK, 0, 0);
    ASSERT_EQ(SendTo(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(apply) != FALSE; }));
    SendTo(apply, BM_CLICK, 0, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !::IsWindowEnabled(apply); }));
    SendTo(tray, BM_CLICK, 0, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !::IsWindowVisible(main); }));
}

// A white popup made to cover the screen and brought to the front, as a
// game or a video player does: every strip goes. Another window activated
// brings them back at once at full strength, the same strip windows as
// before: nothing fades in anew.
TEST_F(PauseShadows, AWindowCoveringTheScreenInFrontTakesEveryStripAndAnotherInFrontBringsThemBackWithoutAFade) {
    ui::Application app(u"テスト");
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ColourWindow backdrop(RGB(255, 255, 255), screen, ColourWindow::Layer::kBottom);
    CaptionedWindow target(RECT{200, 150, 600, 450});
    CaptionedWindow beside(RECT{650, 150, 900, 350});
    RunningProgram sombrix(L"/a", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    TurnOnPauseFullScreen(sombrix.MainWindow());
    if (HasFailure()) {
        return;
    }
    ASSERT_TRUE(testsupport::BringToFront(target.Handle()));
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return HasStrips(target.Handle(), sombrix.Id()) && HasStrips(beside.Handle(), sombrix.Id()) &&
               Darkness(target.Handle()) > 90;
    })) << "no shadows at full strength to start with";
    const std::vector<HWND> before = StripsBelow(target.Handle(), sombrix.Id()).strips;

    ColourWindow game(RGB(255, 255, 255), RECT{100, 100, 400, 300}, ColourWindow::Layer::kTop);
    ::SetWindowPos(game.Handle(), HWND_TOP, screen.left, screen.top, screen.right, screen.bottom, SWP_NOACTIVATE);
    const auto in_front = std::chrono::steady_clock::now();
    ASSERT_TRUE(testsupport::BringToFront(game.Handle()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ShownStrips(sombrix.Id()).empty(); }))
        << ShownStrips(sombrix.Id()).size() << " strips still show with the full-screen window in front";
    EXPECT_LE(std::chrono::steady_clock::now() - in_front, 1s) << "the strips went, but slowly";
    testsupport::PumpMessages(300ms);
    EXPECT_TRUE(ShownStrips(sombrix.Id()).empty()) << "a strip came back while it was in front";

    ASSERT_TRUE(testsupport::BringToFront(target.Handle()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return HasStrips(target.Handle(), sombrix.Id()); }));
    // Wine's X driver keeps a strip shown again where it stood among the X
    // windows, under the white one made later: the white one goes, so the
    // shadow shows on the white backdrop.
    ::ShowWindow(game.Handle(), SW_HIDE);
    // Watched until at full strength: a fade passes through the shades
    // between none and full, strips shown as they were are full at once.
    std::vector<int> seen;
    const bool full = testsupport::WaitUntil(
        [&] {
            seen.push_back(Darkness(target.Handle()));
            return seen.back() > 90;
        },
        5s);
    std::string shades;
    for (const int shade : seen) {
        shades += " " + std::to_string(shade);
    }
    EXPECT_TRUE(full) << "never at full strength:" << shades;
    EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [](int shade) { return shade > 10 && shade <= 90; }))
        << "faded in anew:" << shades;
    // The same four, once each is back beneath the window: with every core
    // busy the last one can be placed a pass later.
    testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips == before; }, 2s);
    EXPECT_EQ(StripsBelow(target.Handle(), sombrix.Id()).strips, before) << "new strips were made";
    EXPECT_TRUE(sombrix.Close());
}

}  // namespace
