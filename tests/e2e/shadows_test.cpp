// Sombrix running under Wine puts four strips beneath a captioned window of
// another process and keeps them there; checked from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/settings_file.h"
#include "program_process.h"
#include "running_program.h"
#include "strip_probe.h"
#include "test_window.h"
#include "win32/application.h"
#include "win32/file_io.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

using testsupport::ColourWindow;
using TargetWindow = testsupport::CaptionedWindow;

class SombrixShadows : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"shadows"); }

    std::wstring fDirectory;
};

TEST_F(SombrixShadows, FollowTheWindowAndGoWhenItGoes) {
    ui::Application app(u"テスト");
    auto target = std::make_unique<TargetWindow>();
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);

    auto expected = [&] {
        RECT w{};
        ::GetWindowRect(target->Handle(), &w);
        return ExpectedStrips(w);
    };
    StripSet set;
    const bool placed = testsupport::WaitUntil([&] {
        set = StripsBelow(target->Handle(), sombrix.Id());
        return SameRects(set.rects, expected());
    });
    ASSERT_TRUE(placed) << set.strips.size() << " strips found below the target";
    for (HWND strip : set.strips) {
        const auto ex = static_cast<DWORD>(::GetWindowLongW(strip, GWL_EXSTYLE));
        EXPECT_TRUE(ex & WS_EX_LAYERED);
        EXPECT_TRUE(ex & WS_EX_TRANSPARENT);
        EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    }

    // Moving the window moves its strips, still directly beneath it.
    ::SetWindowPos(target->Handle(), nullptr, 150, 120, 500, 260, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        set = StripsBelow(target->Handle(), sombrix.Id());
        return SameRects(set.rects, expected());
    }));

    // A closed window takes its shadow with it.
    const std::vector<HWND> strips = set.strips;
    target.reset();
    // The activation that leaves with the window: Windows never hands it to
    // a window that does not take the activation (the strips' extended style,
    // checked above), Wine gives it to the next window down, a strip, for as
    // long as the strip lives. Once the strips have gone it is on no window
    // of Sombrix.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        return std::none_of(strips.begin(), strips.end(), [](HWND w) { return ::IsWindow(w) != FALSE; });
    }));
    DWORD foreground_process = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &foreground_process);
    EXPECT_NE(foreground_process, sombrix.Id()) << testsupport::ClassOf(::GetForegroundWindow());

    EXPECT_TRUE(sombrix.Close());
}

TEST_F(SombrixShadows, ClosingTheProgramRemovesEveryStripFirst) {
    ui::Application app(u"テスト");
    TargetWindow target;
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.size() == 4; }));
    sombrix.PostClose();
    // The strips go, then the window, then the process, which saves on its way out.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.empty(); }));
    EXPECT_TRUE(sombrix.WaitForExit());
    EXPECT_EQ(testsupport::ReadFileBytes(fDirectory + L"\\property.ini").size(), 114u);
}

TEST_F(SombrixShadows, ANewWindowGetsItsShadowWithinASecond) {
    ui::Application app(u"テスト");
    TargetWindow first;
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return HasStrips(first.Handle(), sombrix.Id()); }));
    TargetWindow second(RECT{100, 520, 400, 650});
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HasStrips(second.Handle(), sombrix.Id()); }, 1s));
    // The first one lost the focus and its rank: re-placed, it keeps its shadow.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HasStrips(first.Handle(), sombrix.Id()); }, 1s));
}

// Every visible strip of pid lies among the four windows directly below some
// other window: none stands apart, above a window that is not its own.
bool NoStrayStrips(DWORD pid) {
    int below_last_window = 4;  // nothing above the topmost window
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        const bool strip = testsupport::ClassOf(w) == L"TFormDusklet_1";
        if (!strip) {
            below_last_window = 0;
        } else if (owner == pid && ::IsWindowVisible(w) && ++below_last_window > 4) {
            return false;
        }
    }
    return true;
}

// Three windows of this program and one of another appear at the same
// moment, again and again: each gets its four strips directly beneath it
// within a second, and no strip is left anywhere else.
TEST_F(SombrixShadows, WindowsThatAppearTogetherEachGetTheirStripsDirectlyBeneath) {
    ui::Application app(u"テスト");
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        // Not waited for: its window is to come together with the three.
        ProgramProcess lister(BuiltWinListerExe(), L"", fDirectory);
        const LONG x = 40 + 15 * round;
        TargetWindow a(RECT{x, 40, x + 300, 240});
        TargetWindow b(RECT{x + 320, 60, x + 620, 260});
        TargetWindow c(RECT{x + 100, 300, x + 400, 500});
        HWND other = nullptr;
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            const auto windows = testsupport::TopLevelWindowsOf(lister.Id(), kWinListerMainWindowClass);
            other = windows.empty() || !::IsWindowVisible(windows.front()) ? nullptr : windows.front();
            return other != nullptr;
        }));
        EXPECT_TRUE(testsupport::WaitUntil(
            [&] {
                return HasStrips(a.Handle(), sombrix.Id()) && HasStrips(b.Handle(), sombrix.Id()) &&
                       HasStrips(c.Handle(), sombrix.Id()) && HasStrips(other, sombrix.Id()) &&
                       NoStrayStrips(sombrix.Id());
            },
            1s));
        ::PostMessageW(other, WM_CLOSE, 0, 0);
        EXPECT_TRUE(lister.WaitForExit());
    }
}

TEST_F(SombrixShadows, TheForegroundWindowHasTheDarkerShadow) {
    ui::Application app(u"テスト");
    // White beneath everything, so the shadows' pixels can be read.
    ColourWindow backdrop(RGB(255, 255, 255), RECT{0, 0, 1000, 700}, ColourWindow::Layer::kBottom);
    TargetWindow a(RECT{100, 100, 400, 300});
    TargetWindow b(RECT{550, 100, 850, 300});
    ASSERT_TRUE(testsupport::BringToFront(a.Handle()));
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return HasStrips(a.Handle(), sombrix.Id()) && HasStrips(b.Handle(), sombrix.Id()); }));
    // Colours 0x80000000 for the foreground window, 0x4B000000 for the others;
    // the strips have faded in once their darkness holds still.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Darkness(a.Handle()) > 90 && Darkness(b.Handle()) > 40; }));
    EXPECT_GT(Darkness(a.Handle()), Darkness(b.Handle()) + 30);

    ASSERT_TRUE(testsupport::BringToFront(b.Handle()));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Darkness(b.Handle()) > Darkness(a.Handle()) + 30; }))
        << Darkness(a.Handle()) << " " << Darkness(b.Handle());
}

TEST_F(SombrixShadows, WindowsTheRulesRejectGetNone) {
    // Settings that exclude one window class.
    core::ShadowSettings settings(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(settings);
    settings.ExcludeClassNames.SetText(u"shadowtestexcluded\r\n");
    const auto image = core::EncodeSettings(settings);
    ASSERT_EQ(ui::WriteWholeFile(std::u16string(fDirectory.begin(), fDirectory.end()) + u"\\property.ini", image), 0u);

    ui::Application app(u"テスト");
    TargetWindow hidden(RECT{100, 100, 300, 250}, L"ShadowTestHidden", WS_OVERLAPPEDWINDOW, false);
    TargetWindow popup(RECT{350, 100, 550, 250}, L"ShadowTestPopup", WS_POPUP);
    TargetWindow excluded(RECT{600, 100, 800, 250}, L"ShadowTestExcluded");
    TargetWindow accepted(RECT{100, 400, 300, 550});
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return HasStrips(accepted.Handle(), sombrix.Id()); }));
    ASSERT_TRUE(SeesAWindowMadeNow(sombrix.Id()));
    EXPECT_TRUE(StripsBelow(hidden.Handle(), sombrix.Id()).strips.empty());
    EXPECT_TRUE(StripsBelow(popup.Handle(), sombrix.Id()).strips.empty());
    EXPECT_TRUE(StripsBelow(excluded.Handle(), sombrix.Id()).strips.empty());
}

TEST_F(SombrixShadows, MaximizedAndMinimizedWindowsHaveNone) {
    ui::Application app(u"テスト");
    TargetWindow target;
    RunningProgram sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.MainWindow(), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.size() == 4; }));
    ::ShowWindow(target.Handle(), SW_MINIMIZE);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.empty(); }));
    ::ShowWindow(target.Handle(), SW_RESTORE);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return StripsBelow(target.Handle(), sombrix.Id()).strips.size() == 4; }));
}

}  // namespace
