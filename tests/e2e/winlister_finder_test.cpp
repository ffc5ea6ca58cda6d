// WinLister's finder, program columns and filter, and the finder on Sombrix's
// rule page, under Wine: driven with synthesized mouse and keyboard input and
// read from outside, as a user meets them.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "remote_query.h"
#include "running_program.h"
#include "strip_probe.h"
#include "test_window.h"
#include "user_input.h"
#include "win32/application.h"
#include "win32/clipboard.h"
#include "win32/unique_handle.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"
#include "winlister_process.h"

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kFinderClass[] = L"common.WindowFinder";
constexpr int kExcludeTab = 1;  // "除外ウィンドウ" on Sombrix's settings window

// A window of this process with a border, for WinLister to list.
class Driven : public testsupport::PopupWindow {
public:
    Driven(const wchar_t* class_name, const char16_t* caption, RECT at)
        : PopupWindow(class_name, caption, at, WS_BORDER) {}
};

// A window of this process with a border that comes while WinLister is
// active: made hidden, then shown without taking the activation.
class ComesLater : public ui::Window {
public:
    ComesLater(const wchar_t* class_name, const char16_t* caption, RECT at) {
        CreateCustom(class_name, WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, nullptr, caption, at.left, at.top,
                     at.right - at.left, at.bottom - at.top);
    }
    ~ComesLater() override { Destroy(); }
    void Show() const { ::ShowWindow(Handle(), SW_SHOWNOACTIVATE); }
};

std::size_t CountOf(const std::wstring& text, const std::wstring& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Makes a window's program the active one with a click, as a user does (a
// program in the background may not take the foreground for another).
// A program that has just shown its window may still take the activation
// after the click, as Wine's X driver hands it over late: a user clicks
// again. The clicks are far enough apart not to make a double click.
bool ClickToFront(HWND window, int from_top = -1) {
    RECT r{};
    ::GetWindowRect(window, &r);
    for (int attempt = 0; attempt < 4; ++attempt) {
        ClickMouse(POINT{(r.left + r.right) / 2, from_top < 0 ? (r.top + r.bottom) / 2 : r.top + from_top});
        if (testsupport::WaitUntil([&] { return ::GetForegroundWindow() == window; }, std::chrono::seconds(3))) {
            return true;
        }
    }
    return false;
}

// WinLister active: a click on its title bar, which changes nothing in it.
bool Activate(const WinListerProcess& lister) {
    return ClickToFront(lister.Main(), 8);
}

class WinListerFinder : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"finder"); }
    std::wstring fDirectory;
};

// Dropped on a window that came while WinLister stood still, the finder
// selects its row, with its program and process id, and Ctrl+C copies its
// class name at once.
TEST_F(WinListerFinder, DroppedOnAWindowSelectsItsRowAndCtrlCCopiesItsClass) {
    WinListerProcess lister(fDirectory);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.Main() && ::IsWindowVisible(lister.Main()); }));
    ASSERT_TRUE(Activate(lister));
    // Done with its activation (it answers): from now on its list stands still.
    ASSERT_TRUE(AnswersMessages(lister.Main()));
    ComesLater target(L"FinderTarget", u"見つける", RECT{200, 420, 500, 620});
    target.Show();
    ASSERT_EQ(::GetForegroundWindow(), lister.Main()) << "the new window took the activation";
    const int rows_before = lister.RowCount();
    ASSERT_LT(lister.RowOf(L"FinderTarget"), 0) << "listed before the drop: the list did not stand still";

    HWND finder = lister.Control(kFinderClass);
    ASSERT_NE(finder, nullptr);
    DragMouse(CentreOf(finder), CentreOf(target.Handle()));

    int row = -1;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        row = lister.RowOf(L"FinderTarget");
        return row >= 0 && lister.SelectedRow() == row;
    })) << "selected "
        << lister.SelectedRow() << ", target row " << lister.RowOf(L"FinderTarget");
    EXPECT_GT(lister.RowCount(), rows_before) << "the list was not refreshed for the new window";
    EXPECT_EQ(lister.Cell(row, 4), L"e2e_tests.exe");
    EXPECT_EQ(lister.Cell(row, 5), std::to_wstring(::GetCurrentProcessId()));
    EXPECT_EQ(lister.Focus(), lister.List());
    EXPECT_FALSE(lister.Overlay() && ::IsWindowVisible(lister.Overlay())) << "the overlay stayed after the drop";

    ui::SetClipboardText(nullptr, u"");
    // The keys go to the foreground window: on a busy machine Wine can hand
    // the activation to the new window late, after the drop.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::GetForegroundWindow() == lister.Main(); }, 5s) ||
                Activate(lister));
    PressKeys({VK_CONTROL, 'C'});
    EXPECT_TRUE(testsupport::WaitUntil([] { return ui::ClipboardText(nullptr) == u"FinderTarget\r\n"; }))
        << "Ctrl+C copied nothing";
}

// Over a shadow strip of Sombrix the finder finds the window beneath it, and
// Escape during a drag cancels it: the selection stays, the overlay goes.
TEST_F(WinListerFinder, FallsThroughSombrixStripsAndEscapeCancels) {
    ui::Application app(u"テスト");
    // Beneath: a window that the right strip of the shadowed one lies over.
    Driven beneath(L"FinderBeneath", u"下", RECT{480, 150, 800, 450});
    testsupport::CaptionedWindow shadowed(RECT{150, 200, 500, 400}, L"FinderShadowed");
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return HasStrips(shadowed.Handle(), sombrix.Id()); }));
    WinListerProcess lister(fDirectory);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.Main() && lister.RowOf(L"FinderBeneath") >= 0; }));
    ASSERT_TRUE(Activate(lister));
    HWND finder = lister.Control(kFinderClass);
    ASSERT_NE(finder, nullptr);

    // Just right of the shadowed window: inside its right strip, over the window beneath.
    RECT w{};
    ::GetWindowRect(shadowed.Handle(), &w);
    const POINT on_strip{w.right + 6, (w.top + w.bottom) / 2};
    DragMouse(CentreOf(finder), on_strip);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.SelectedRow() == lister.RowOf(L"FinderBeneath"); }))
        << "selected " << (lister.SelectedRow() >= 0 ? lister.Cell(lister.SelectedRow(), 0) : L"nothing");

    // Again onto the shadowed window itself, but Escape before letting go.
    const int selected = lister.SelectedRow();
    bool outlined = false;
    DragMouse(CentreOf(finder), CentreOf(shadowed.Handle()), [&] {
        outlined = lister.Overlay() && ::IsWindowVisible(lister.Overlay());
        PressKeys({VK_ESCAPE});
    });
    EXPECT_TRUE(outlined) << "no overlay over the window under the pointer";
    // Input that comes after the button's release: once WinLister has handled
    // it (Ctrl+F takes the focus to the filter box), it has had the release.
    PressKeys({VK_CONTROL, 'F'});
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.Focus() == lister.Control(L"Edit"); }));
    EXPECT_EQ(lister.SelectedRow(), selected);
    EXPECT_FALSE(lister.Overlay() && ::IsWindowVisible(lister.Overlay()));

    EXPECT_TRUE(sombrix.Close());
}

// The filter box shows the rows whose class, caption or program contain its
// text, whatever the case and script, keeps doing so through refreshes, and
// Ctrl+F then Escape clears it.
TEST_F(WinListerFinder, TheFilterHidesAndShowsRowsAndSurvivesARefresh) {
    Driven latin(L"FilterLatin", u"Alpha", RECT{100, 100, 300, 200});
    Driven cyrillic(L"FilterCyrillic", u"ОКНО ВТОРОЕ", RECT{350, 100, 550, 200});
    WinListerProcess lister(fDirectory);
    // In the background WinLister lists its own window too: a row of another program.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.Main() && ::IsWindowVisible(lister.Main()); }));
    ASSERT_TRUE(ClickToFront(latin.Handle()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.RowOf(L"TFormMain") >= 0; }));
    HWND filter = lister.Control(L"Edit");
    ASSERT_NE(filter, nullptr);
    const int all = lister.RowCount();

    struct Case {
        const wchar_t* text;
        std::wstring only;  // the one class left; empty: the two of this process, both left
    };
    for (const Case& c : {Case{L"окно", L"FilterCyrillic"}, Case{L"ALPHA", L"FilterLatin"},
                          Case{L"filtercyr", L"FilterCyrillic"}, Case{L"E2E_TESTS.EXE", L""}}) {
        SCOPED_TRACE(testing::Message() << "filter " << std::string(c.text, c.text + wcslen(c.text)));
        SendTo(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return lister.RowCount() < all; }))
            << lister.RowCount() << " of " << all << " rows";
        const auto names = lister.Column(0);
        if (!c.only.empty()) {
            EXPECT_EQ(names, std::vector<std::wstring>{c.only});
        } else {
            EXPECT_GE(std::count(names.begin(), names.end(), L"FilterLatin"), 1);
            EXPECT_GE(std::count(names.begin(), names.end(), L"FilterCyrillic"), 1);
            const auto programs = lister.Column(4);
            EXPECT_TRUE(std::all_of(programs.begin(), programs.end(),
                                    [](const std::wstring& p) { return p == L"e2e_tests.exe"; }));
        }
    }

    // In the background WinLister refreshes every second: its caption tells
    // when, and the filter holds.
    SendTo(filter, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"окно"));
    ASSERT_TRUE(ClickToFront(latin.Handle()));
    const std::wstring caption = testsupport::WindowText(lister.Main());
    // The caption is set last in a refresh: the rows are the refreshed ones.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return testsupport::WindowText(lister.Main()) != caption; }, 30s));
    EXPECT_EQ(lister.Column(0), std::vector<std::wstring>{L"FilterCyrillic"});

    // The keyboard: Ctrl+F goes to the filter box, Escape empties it.
    ASSERT_TRUE(Activate(lister));
    ::SendMessageW(lister.List(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(lister.List(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PressKeys({VK_CONTROL, 'F'});
    EXPECT_TRUE(testsupport::WaitUntil([&] { return lister.Focus() == filter; }));
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(testsupport::WaitUntil([&] { return EditText(filter).empty() && lister.RowCount() >= all; }));
}

// The rule page's finder adds the class of the window it is dropped on, once,
// and the settings window's "適用" comes on.
TEST_F(WinListerFinder, TheRulePagesFinderAddsAClassOnceAndEnablesApply) {
    ui::Application app(u"テスト");
    Driven picked(L"PickedForTheRule", u"規則に", RECT{60, 420, 360, 620});
    Driven next(L"PickedNext", u"次に", RECT{60, 640, 360, 760});
    RunningProgram sombrix(L"/a", fDirectory);
    HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
    HWND apply = testsupport::FindDescendant(main, L"Button", L"適用");
    ASSERT_NE(apply, nullptr);
    ASSERT_FALSE(::IsWindowEnabled(apply));
    // A click on the tab "除外ウィンドウ", as a user opens the page.
    HWND tabs = testsupport::FindDescendant(main, WC_TABCONTROLW);
    ASSERT_NE(tabs, nullptr);
    const ui::KernelHandle process(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, sombrix.Id()));
    RECT tab = AskRect(process.Get(), tabs, TCM_GETITEMRECT, kExcludeTab);
    ::MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&tab), 2);
    ClickMouse(CentreOf(tab));
    // The page's finder, and the class names created just before it.
    HWND finder = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        finder = nullptr;
        ui::ForEachChildWindow(main, [&](HWND child) {
            if (!finder && testsupport::ClassOf(child) == kFinderClass && ::IsWindowVisible(child)) {
                finder = child;
            }
            return true;
        });
        return finder != nullptr;
    }));
    HWND memo = ::GetWindow(finder, GW_HWNDPREV);
    ASSERT_NE(memo, nullptr);
    const std::wstring before = EditText(memo);

    DragMouse(CentreOf(finder), CentreOf(picked.Handle()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return EditText(memo).find(L"PickedForTheRule") != std::wstring::npos; }))
        << "the class names are: " << std::string(before.begin(), before.end());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(apply) != FALSE; }));
    const std::wstring once = EditText(memo);
    EXPECT_EQ(once.rfind(before, 0), 0u) << "the lines before were changed";

    // Dropped on it again, then on another window: once the other's class is
    // there, the drop before it has been handled.
    DragMouse(CentreOf(finder), CentreOf(picked.Handle()));
    DragMouse(CentreOf(finder), CentreOf(next.Handle()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return EditText(memo).find(L"PickedNext") != std::wstring::npos; }));
    const std::wstring after = EditText(memo);
    EXPECT_EQ(after.rfind(once, 0), 0u) << "the lines before were changed";
    EXPECT_EQ(CountOf(after, L"PickedForTheRule"), 1u) << std::string(after.begin(), after.end());

    EXPECT_TRUE(sombrix.Close());
}

// The finder beside the programs adds the program of the window it is
// dropped on (here this test's own), once, and "適用" comes on.
TEST_F(WinListerFinder, TheRulePagesProgramFinderAddsTheProgramOnce) {
    ui::Application app(u"テスト");
    Driven picked(L"PickedForItsProgram", u"プログラムを", RECT{60, 420, 360, 620});
    RunningProgram sombrix(L"/a", fDirectory);
    HWND main = sombrix.MainWindow();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowVisible(main) != FALSE; }));
    HWND apply = testsupport::FindDescendant(main, L"Button", L"適用");
    ASSERT_NE(apply, nullptr);
    HWND tabs = testsupport::FindDescendant(main, WC_TABCONTROLW);
    ASSERT_NE(tabs, nullptr);
    const ui::KernelHandle process(::OpenProcess(PROCESS_ALL_ACCESS, FALSE, sombrix.Id()));
    RECT tab = AskRect(process.Get(), tabs, TCM_GETITEMRECT, kExcludeTab);
    ::MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&tab), 2);
    ClickMouse(CentreOf(tab));
    // The page's second finder, and the programs created just before it.
    HWND finder = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        int seen = 0;
        finder = nullptr;
        ui::ForEachChildWindow(main, [&](HWND child) {
            if (!finder && testsupport::ClassOf(child) == kFinderClass && ::IsWindowVisible(child) && ++seen == 2) {
                finder = child;
            }
            return true;
        });
        return finder != nullptr;
    }));
    HWND memo = ::GetWindow(finder, GW_HWNDPREV);
    ASSERT_NE(memo, nullptr);
    ASSERT_EQ(EditText(memo), L"");

    wchar_t path[MAX_PATH] = {};
    const std::wstring own(path, ::GetModuleFileNameW(nullptr, path, MAX_PATH));
    const std::wstring program = own.substr(own.find_last_of(L'\\') + 1);
    DragMouse(CentreOf(finder), CentreOf(picked.Handle()));
    std::wstring shown;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        shown = EditText(memo);
        return shown == program;
    })) << "the programs are: "
        << std::string(shown.begin(), shown.end());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(apply) != FALSE; }));
    DragMouse(CentreOf(finder), CentreOf(picked.Handle()));
    // A second drop adds nothing: the name is there already.
    ::Sleep(300);
    EXPECT_EQ(EditText(memo), program);

    EXPECT_TRUE(sombrix.Close());
}

}  // namespace
