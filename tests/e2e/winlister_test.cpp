// WinLister.exe under Wine, watched and driven from this process: the rows it
// lists for our windows, a closed window sinking to the bottom, the copy of a
// whole row through its menu, and the red overlay over the hovered window.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_process.h"
#include "running_program.h"
#include "strip_probe.h"
#include "test_window.h"
#include "win32/clipboard.h"
#include "win32/unique_handle.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"
#include "winlister_process.h"

namespace {

// A window of ours that WinLister lists, with a border to show in its style.
class Driven : public testsupport::PopupWindow {
public:
    Driven(const wchar_t* class_name, const char16_t* caption, RECT at)
        : PopupWindow(class_name, caption, at, WS_BORDER) {}
};

std::wstring Hex8(std::uint32_t value) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%08X", value);
    return text;
}

class WinListerApp : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"winlister"); }
    std::wstring fDirectory;
};

TEST_F(WinListerApp, ListsOurWindowsAndSinksAClosedOneWhileInTheBackground) {
    Driven first(L"DrivenFirst", u"一つ目", RECT{100, 100, 300, 220});
    auto second = std::make_unique<Driven>(L"DrivenSecond", u"二つ目", RECT{350, 120, 550, 260});
    WinListerProcess lister(fDirectory);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.Main() && lister.RowOf(L"DrivenSecond") >= 0; }));
    const int row = lister.RowOf(L"DrivenFirst");
    ASSERT_GE(row, 0);
    EXPECT_EQ(lister.Cell(row, 1), L"一つ目");
    EXPECT_EQ(lister.Cell(row, 2), Hex8(first.Style()));
    EXPECT_EQ(lister.Cell(row, 3), Hex8(first.ExStyle()));

    // WinLister in the background: the next tick sees the window gone.
    ::SetForegroundWindow(first.Handle());
    const int count = lister.RowCount();
    second.reset();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.RowOf(L"DrivenSecond") == lister.RowCount() - 1; },
                                       std::chrono::milliseconds(2500)));
    EXPECT_EQ(lister.RowCount(), std::max(count, lister.RowCount()));
    EXPECT_EQ(lister.Cell(lister.RowCount() - 1, 1), L"二つ目");
}

TEST_F(WinListerApp, TheShadowStripsAndTheOverlayAreNeverListedAndTheOverlayCoversTheHoveredWindow) {
    Driven target(L"DrivenTarget", u"重ねる対象", RECT{200, 150, 500, 400});
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    WinListerProcess lister(fDirectory);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.Main() && lister.RowOf(L"DrivenTarget") >= 0; }));
    // Sombrix's strips are there (beneath WinLister's own window), and
    // WinLister, in the background, has refreshed its list since: its caption
    // says when, and it is set last in a refresh.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(lister.Main(), sombrix.Id()).strips.size() == 4; },
                                       std::chrono::seconds(30)));
    ::SetForegroundWindow(target.Handle());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::GetForegroundWindow() == target.Handle(); }));
    const std::wstring caption = testsupport::WindowText(lister.Main());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::WindowText(lister.Main()) != caption; },
                                       std::chrono::seconds(30)))
        << "no refresh came";
    const auto names = lister.Column(0);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"TFormDusklet_1"), 0);

    // The user clicks a row (the list takes the focus) and points at the target's row.
    ::SetForegroundWindow(lister.Main());
    const int row = lister.RowOf(L"DrivenTarget");
    const RECT r = lister.RowRect(row);
    const LPARAM at = MAKELPARAM(r.left + 30, (r.top + r.bottom) / 2);
    ::SendMessageW(lister.List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(lister.List(), WM_LBUTTONUP, 0, at);
    ::SendMessageW(lister.List(), WM_MOUSEMOVE, 0, at);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.Overlay() && ::IsWindowVisible(lister.Overlay()); }));
    RECT placed{}, expected{};
    ::GetWindowRect(lister.Overlay(), &placed);
    ::GetWindowRect(target.Handle(), &expected);
    EXPECT_TRUE(::EqualRect(&placed, &expected));
    EXPECT_TRUE(::GetWindowLongW(lister.Overlay(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);

    // "すべてコピー" from the context menu: the whole row, style words unsigned.
    ::PostMessageW(lister.List(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(lister.List()), MAKELPARAM(-1, -1));
    HWND menu = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        menu = ::FindWindowW(L"#32768", nullptr);
        return menu && ::IsWindowVisible(menu);
    }));
    // The overlay goes as the menu opens.
    EXPECT_FALSE(::IsWindowVisible(lister.Overlay()));
    ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    const std::string words = std::to_string(target.Style()) + "\t" + std::to_string(target.ExStyle());
    const std::u16string expected_text =
        u"DrivenTarget\t重ねる対象\t" + std::u16string(words.begin(), words.end()) + u"\t\r\n";
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ui::ClipboardText(nullptr) == expected_text; }));
    EXPECT_GE(target.Style(), 0x80000000u);

    EXPECT_TRUE(sombrix.Close());
}

}  // namespace
