// Rules by program under Wine, set as a user sets them: a file name typed
// into the "Programs" list of a rule page of Sombrix's settings window and
// applied. The windows of this test's own process are the program named;
// Wine's notepad is another one, which the rule must leave alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/text.h"
#include "notepad_process.h"
#include "remote_query.h"
#include "running_program.h"
#include "strip_probe.h"
#include "test_window.h"
#include "win32/application.h"
#include "win32/user_language.h"
#include "win32/window_enum.h"
#include "wine_test_support.h"

namespace {

using testsupport::CaptionedWindow;

std::wstring TextOf(core::TextId id) {
    const std::u16string_view text = core::TextIn(ui::LanguageOfUser(), id);
    return std::wstring(text.begin(), text.end());
}

// The file name of this test's executable, as the rules name a program.
std::wstring OwnProgram() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring full = path;
    return full.substr(full.find_last_of(L"\\/") + 1);
}

// The controls of one rule page: its class names and its programs, the two
// lists of the page in creation order.
struct RulePage {
    HWND class_names = nullptr;
    HWND programs = nullptr;
};

struct RulePages {
    RulePage excluded;
    RulePage added;
    HWND apply = nullptr;
};

bool IsMemo(HWND control) {
    return _wcsicmp(testsupport::ClassOf(control).c_str(), L"Edit") == 0 &&
           (::GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE) != 0;
}

// The two rule pages are the frames with two lists; the added windows' page
// is the one whose class names hold the default "DV2ControlHost".
RulePages FindRulePages(HWND main) {
    RulePages found;
    const std::wstring apply = TextOf(core::TextId::SettingsButtonApply);
    ui::ForEachChildWindow(main, [&](HWND child) {
        const std::wstring cls = testsupport::ClassOf(child);
        if (cls == L"Button" && testsupport::WindowText(child) == apply) {
            found.apply = child;
        }
        if (cls != L"ui.Frame") {
            return true;
        }
        RulePage page;
        ui::ForEachChildWindow(child, [&](HWND control) {
            if (IsMemo(control)) {
                (page.class_names ? page.programs : page.class_names) = control;
            }
            return !page.programs;
        });
        if (page.programs) {
            (EditText(page.class_names).find(L"DV2ControlHost") != std::wstring::npos ? found.added : found.excluded) =
                page;
        }
        return true;
    });
    return found;
}

// Waits for the settings window that "/a" opens and puts it at the right
// edge of the screen, clear of the test's windows.
RulePages OpenedRulePages(HWND main) {
    RulePages pages;
    if (!testsupport::WaitUntil([&] {
            pages = FindRulePages(main);
            return ::IsWindowVisible(main) && pages.excluded.programs && pages.added.programs && pages.apply;
        })) {
        return {};
    }
    RECT r{};
    ::GetWindowRect(main, &r);
    ::SetWindowPos(main, nullptr, ::GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left) - 10, 40, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return pages;
}

// Types the list's new text over the old one as a user would, key by key (a
// multi-line field reports no change for a text set by WM_SETTEXT), and
// presses Apply, which the edit must have enabled.
void ApplyList(const RulePages& pages, HWND list, const std::wstring& text) {
    SendTo(list, EM_SETSEL, 0, -1);
    SendTo(list, WM_CHAR, VK_BACK, 0);
    for (const wchar_t c : text) {
        SendTo(list, WM_CHAR, c, 0);
    }
    ASSERT_EQ(EditText(list), text);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ::IsWindowEnabled(pages.apply) != FALSE; }))
        << "the edit left Apply off";
    SendTo(pages.apply, BM_CLICK, 0, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !::IsWindowEnabled(pages.apply); }));
}

// No shown strip of Sombrix lies where the target's shadow would, wherever
// it is in z-order: found by place, not by stacking.
bool NoStrips(HWND target, DWORD pid) {
    RECT w{};
    ::GetWindowRect(target, &w);
    const auto expected = ExpectedStrips(w);
    for (HWND strip : testsupport::TopLevelWindowsOf(pid, L"TFormDusklet_1")) {
        RECT r{};
        if (!::IsWindowVisible(strip) || !::GetWindowRect(strip, &r)) {
            continue;
        }
        for (const RECT& e : expected) {
            if (::EqualRect(&r, &e)) {
                return false;
            }
        }
    }
    return true;
}

class ProgramRules : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"programs"); }

    std::wstring fDirectory;
};

TEST_F(ProgramRules, AProgramOnTheExcludedListLosesItsShadowsWhileAnotherProgramKeepsItsOwn) {
    ui::Application app(u"テスト");
    CaptionedWindow own(RECT{40, 80, 340, 300}, L"ProgramRuleOwnWindow");
    Notepad notepad;
    const HWND other = notepad.WaitAndMove(RECT{40, 380, 400, 620});
    ASSERT_NE(other, nullptr) << "Wine's notepad did not start";
    RunningProgram sombrix(L"/a", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    const RulePages pages = OpenedRulePages(sombrix.MainWindow());
    ASSERT_NE(pages.excluded.programs, nullptr) << "no Programs list on the excluded windows' page";
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return HasStrips(own.Handle(), sombrix.Id()) && HasStrips(other, sombrix.Id());
    })) << "both windows start with their shadows";

    ApplyList(pages, pages.excluded.programs, OwnProgram());
    // Apply makes every strip anew: notepad's come back at once.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return NoStrips(own.Handle(), sombrix.Id()) && HasStrips(other, sombrix.Id());
    })) << "the excluded program's window kept its shadow, or notepad lost its own";
    // Still so once Sombrix has looked at the whole desktop again (a window
    // of this process would get no shadow now: moving notepad is the sign).
    ::SetWindowPos(other, nullptr, 60, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HasStrips(other, sombrix.Id()); }));
    EXPECT_TRUE(NoStrips(own.Handle(), sombrix.Id()));

    // Off the list, its shadow comes back.
    ApplyList(pages, pages.excluded.programs, L"");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HasStrips(own.Handle(), sombrix.Id()); }))
        << "the window's shadow did not come back";
    EXPECT_TRUE(HasStrips(other, sombrix.Id()));
    EXPECT_TRUE(sombrix.Close());
}

TEST_F(ProgramRules, AFramelessPopupGetsAShadowOnceItsProgramIsOnTheAddedList) {
    ui::Application app(u"テスト");
    CaptionedWindow popup(RECT{60, 100, 360, 300}, L"ProgramRulePopup", WS_POPUP | WS_BORDER);
    RunningProgram sombrix(L"/a", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    const RulePages pages = OpenedRulePages(sombrix.MainWindow());
    ASSERT_NE(pages.added.programs, nullptr) << "no Programs list on the added windows' page";
    // The rules leave a popup without a caption out.
    ASSERT_TRUE(SeesAWindowMadeNow(sombrix.Id()));
    ASSERT_TRUE(NoStrips(popup.Handle(), sombrix.Id()));

    ApplyList(pages, pages.added.programs, OwnProgram());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HasStrips(popup.Handle(), sombrix.Id()); }))
        << "the added program's popup has no shadow";

    ApplyList(pages, pages.added.programs, L"");
    EXPECT_TRUE(testsupport::WaitUntil([&] { return NoStrips(popup.Handle(), sombrix.Id()); }))
        << "the popup kept its shadow off the list";
    EXPECT_TRUE(sombrix.Close());
}

}  // namespace
