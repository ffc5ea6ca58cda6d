// The engine's ear for the desktop's windows: it sleeps through a still
// desktop, its own strips and other programs' bare popups (tooltips), and
// wakes when another program makes a window that may carry a shadow (window
// creation is the one event Wine reports to other processes) or when one of
// its own windows that may carry one comes or moves.
#include "win32/window_event_watch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/shadow_settings.h"
#include "core/window_rules.h"
#include "other_program.h"
#include "win32/locale_compare.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Woke(std::uint32_t news) {
    return (news & core::news::WakeMask) != 0;
}

struct WatchScene {
    WatchScene() { core::SetDefaultSettings(rules); }
    // Lets events of earlier tests pass.
    void Settle() {
        while (Woke(watch.Wait({100, false}))) {
        }
    }
    core::ShadowSettings rules{ui::CompareTextLocaleIgnoreCase};
    ui::WindowEventWatch watch{rules};
};

// The strips are the engine's own doing: made, shown and moved, they are no
// news. Our other windows are shadowed like any other: the settings window
// that comes and moves is.
TEST(WindowEventWatch, SleepsThroughItsStripsAndWakesForItsOwnCaptionedWindow) {
    WatchScene scene;
    scene.Settle();
    WNDCLASSW strip_class{};
    strip_class.lpfnWndProc = ::DefWindowProcW;
    strip_class.hInstance = ::GetModuleHandleW(nullptr);
    strip_class.lpszClassName = reinterpret_cast<const wchar_t*>(core::StripClassName.data());
    ::RegisterClassW(&strip_class);
    const auto start = Clock::now();
    HWND strip = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                   strip_class.lpszClassName, L"", WS_POPUP, 10, 10, 50, 8, nullptr, nullptr,
                                   strip_class.hInstance, nullptr);
    ASSERT_NE(strip, nullptr);
    ::SetWindowPos(strip, nullptr, 30, 30, 60, 8, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetWindowPos(strip, nullptr, 40, 30, 60, 8, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(Woke(scene.watch.Wait({300, false})));
    EXPECT_GE(Clock::now() - start, 290ms) << "the wait ended early without an event";

    HWND own = ::CreateWindowExW(0, L"STATIC", L"own", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 150, 150, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    ::SetWindowPos(own, nullptr, 30, 30, 160, 160, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(Woke(scene.watch.Wait({30000, false}))) << "our own captioned window came and moved: no news";
    ::DestroyWindow(own);
    ::DestroyWindow(strip);
}

TEST(WindowEventWatch, WakesWhenAnotherProgramMakesAWindowThatMayCarryAShadow) {
    WatchScene scene;
    scene.Settle();
    OtherProgram program(L"/captioned");
    ASSERT_TRUE(program.Started());
    EXPECT_TRUE(Woke(scene.watch.Wait({10000, false})));
}

TEST(WindowEventWatch, SleepsThroughAnotherProgramsBarePopup) {
    WatchScene scene;
    scene.Settle();
    OtherProgram popup(L"");  // a caption-less tool window, as a tooltip is
    ASSERT_TRUE(popup.Started());
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !testsupport::TopLevelWindowsOf(popup.Id(), L"Static").empty(); },
                                       30s))
        << "the popup never came";
    // News that comes after the popup's: the wait must end for this window,
    // not before it is there.
    OtherProgram captioned(L"/captioned");
    ASSERT_TRUE(captioned.Started());
    EXPECT_TRUE(Woke(scene.watch.Wait({30000, false})));
    EXPECT_FALSE(testsupport::TopLevelWindowsOf(captioned.Id(), L"Static").empty())
        << "woken before the captioned window came: by the popup";
}

TEST(WindowEventWatch, APreciseWaitEndsOnTime) {
    WatchScene scene;
    for (const std::int64_t ms : {3, 16, 40}) {
        const auto start = Clock::now();
        scene.watch.Wait({ms, true});
        const auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(ms) - 1ms);
        EXPECT_LT(took, std::chrono::milliseconds(ms) + 200ms) << "not cut short, and not lost";
    }
}

}  // namespace
