// The window finder driven as a user drives it, with the system's mouse and
// keyboard input: pressed, dragged onto another program's window and let go
// there. Another program's windows come from desktop_keeper.exe, since the
// finder looks through every window of its own program (this test's).
#include "common/window_finder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/form_overlay.h"
#include "control_test_form.h"
#include "other_program.h"
#include "test_window.h"
#include "user_input.h"
#include "win32/system_pick_source.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

RECT WindowRectOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

std::uint32_t Rgb(COLORREF c) {
    return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

// A form with a finder on it, shown and active, away from the windows the
// tests drop on; what the finder reported.
struct FinderScene {
    ui::Application app{u"テスト"};
    controltest::TestForm form;
    common::WindowFinder finder;
    std::vector<HWND> hovered;
    std::optional<HWND> found;
    int cancels = 0;

    FinderScene() {
        finder.Create(form.Handle(), u"ウィンドウを選ぶ");
        finder.SetBounds(form.Scale(20), form.Scale(20), form.Scale(common::WindowFinder::kSize),
                         form.Scale(common::WindowFinder::kSize));
        finder.OnHover = [this](HWND window) { hovered.push_back(window); };
        finder.OnFound = [this](HWND window) { found = window; };
        finder.OnCancel = [this] { ++cancels; };
        form.Show();  // centred the first time: moved after
        ::SetWindowPos(form.Handle(), nullptr, 700, 380, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        testsupport::BringToFront(form.Handle());
    }

    // Forgets what the last drag reported.
    void Reset() {
        hovered.clear();
        found.reset();
        cancels = 0;
    }
    // The left button pressed on the finder; true once it follows the pointer.
    bool Press() {
        MoveMouseInSteps(CentreOf(WindowRectOf(finder.Handle())));
        SetLeftButton(true);
        return testsupport::WaitUntil([&] { return finder.Dragging(); }, 20s);
    }
    // Onto `to` with the button held; true once the finder has looked there.
    bool DragTo(POINT to, HWND expected_under_pointer) {
        MoveMouseInSteps(to);
        return testsupport::WaitUntil([&] { return !hovered.empty() && hovered.back() == expected_under_pointer; },
                                      20s);
    }
    void Release() {
        SetLeftButton(false);
        testsupport::WaitUntil([&] { return found.has_value() || cancels > 0; }, 20s);
    }
    // What the centre of the finder shows on the screen, 0x00RRGGBB.
    std::uint32_t CentrePixel() {
        testsupport::PumpMessages(50ms);
        const POINT c = CentreOf(WindowRectOf(finder.Handle()));
        return testsupport::CaptureScreen(RECT{c.x, c.y, c.x + 1, c.y + 1}).at(0);
    }
};

TEST(WindowFinder, ReportsTheWindowItIsDroppedOnAndCoversItWhileOverIt) {
    OtherProgram program(L"/captioned 60 60 400 300");
    const HWND target = program.Window();
    ASSERT_NE(target, nullptr);
    FinderScene scene;
    EXPECT_EQ(scene.CentrePixel(), Rgb(::GetSysColor(COLOR_WINDOWTEXT))) << "the target symbol's cross";

    ASSERT_TRUE(scene.Press());
    EXPECT_EQ(::GetCapture(), scene.finder.Handle());
    EXPECT_EQ(::GetFocus(), scene.finder.Handle());
    ASSERT_TRUE(scene.DragTo({260, 210}, target));

    // The finder made its own overlay: over the whole target, translucent and click-through.
    const std::vector<HWND> overlays = testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), L"TFormDusklet_1");
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_TRUE(::IsWindowVisible(overlays[0]));
    const RECT covered = WindowRectOf(overlays[0]);
    const RECT target_rect = WindowRectOf(target);
    EXPECT_TRUE(::EqualRect(&covered, &target_rect));
    const LONG ex_style = ::GetWindowLongW(overlays[0], GWL_EXSTYLE);
    EXPECT_EQ(ex_style & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST),
              WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST);
    EXPECT_EQ(scene.CentrePixel(), Rgb(::GetSysColor(COLOR_WINDOW))) << "the symbol has left the finder";

    scene.Release();
    EXPECT_EQ(scene.found, std::optional<HWND>(target));
    EXPECT_EQ(scene.cancels, 0);
    EXPECT_FALSE(::IsWindowVisible(overlays[0]));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(scene.CentrePixel(), Rgb(::GetSysColor(COLOR_WINDOWTEXT))) << "the symbol is back";
}

TEST(WindowFinder, ThePointerFallsThroughStripsAndThisProgramsWindowsOntoTheWindowBeneath) {
    OtherProgram program(L"/captioned 60 60 400 300");
    // Another program's strip (Sombrix's, say) over part of the target, and
    // one of this program's windows over another part.
    OtherProgram strip(L"/strip 300 150 100 100");
    const HWND target = program.Window();
    ASSERT_NE(target, nullptr);
    ASSERT_NE(strip.Window(), nullptr);
    FinderScene scene;
    const testsupport::ColourWindow own(RGB(0, 160, 0), RECT{100, 200, 200, 300},
                                        testsupport::ColourWindow::Layer::kTop);
    common::TFormDusklet_1 overlay;  // the host's, as WinLister has one
    scene.finder.SetOverlay(&overlay);
    for (const POINT drop : {POINT{350, 200}, POINT{150, 250}}) {
        SCOPED_TRACE(testing::Message() << drop.x << "," << drop.y);
        scene.Reset();
        ASSERT_TRUE(scene.Press());
        ASSERT_TRUE(scene.DragTo(drop, target));
        EXPECT_TRUE(::IsWindowVisible(overlay.Handle()));
        const RECT covered = WindowRectOf(overlay.Handle());
        const RECT target_rect = WindowRectOf(target);
        EXPECT_TRUE(::EqualRect(&covered, &target_rect));
        EXPECT_EQ(testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), L"TFormDusklet_1").size(), 1u)
            << "the host's overlay, no second one";
        scene.Release();
        EXPECT_EQ(scene.found, std::optional<HWND>(target));
        EXPECT_FALSE(::IsWindowVisible(overlay.Handle()));
    }
}

// Another program's overlay over the whole screen that lets clicks through
// (layered and WS_EX_TRANSPARENT, as a graphics driver's in-game overlay is):
// the finder picks the window a click would reach, the one beneath it.
TEST(WindowFinder, PicksTheWindowBeneathAnotherProgramsClickThroughOverlayOverTheScreen) {
    OtherProgram program(L"/captioned 60 60 400 300");
    const HWND target = program.Window();
    ASSERT_NE(target, nullptr);
    FinderScene scene;
    OtherProgram screen_overlay(L"/overlay 0 0 " + std::to_wstring(::GetSystemMetrics(SM_CXSCREEN)) + L" " +
                                std::to_wstring(::GetSystemMetrics(SM_CYSCREEN)));
    const HWND overlay_window = screen_overlay.Window();
    ASSERT_NE(overlay_window, nullptr);
    // Over the target and the finder, and clicks go through it to the target.
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const RECT overlay_rect = WindowRectOf(overlay_window);
    ASSERT_TRUE(::EqualRect(&overlay_rect, &screen));
    ASSERT_NE(::GetWindowLongW(overlay_window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    ASSERT_EQ(::WindowFromPoint(POINT{260, 210}), target);

    ASSERT_TRUE(scene.Press());
    ASSERT_TRUE(scene.DragTo({260, 210}, target));
    const std::vector<HWND> overlays = testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), L"TFormDusklet_1");
    ASSERT_EQ(overlays.size(), 1u);
    EXPECT_TRUE(::IsWindowVisible(overlays[0]));
    const RECT covered = WindowRectOf(overlays[0]);
    const RECT target_rect = WindowRectOf(target);
    EXPECT_TRUE(::EqualRect(&covered, &target_rect)) << "the target, not the screen";
    scene.Release();
    EXPECT_EQ(scene.found, std::optional<HWND>(target));
    EXPECT_EQ(scene.cancels, 0);
}

TEST(WindowFinder, TheOverlayGoesWhenThePointerLeavesEveryWindowAndLettingGoThereFindsNone) {
    OtherProgram program(L"/captioned 60 60 400 300");
    const HWND target = program.Window();
    ASSERT_NE(target, nullptr);
    FinderScene scene;
    ASSERT_TRUE(scene.Press());
    ASSERT_TRUE(scene.DragTo({260, 210}, target));
    ASSERT_TRUE(scene.DragTo({200, 600}, nullptr));  // the bare desktop
    for (HWND overlay : testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), L"TFormDusklet_1")) {
        EXPECT_FALSE(::IsWindowVisible(overlay));
    }
    scene.Release();
    EXPECT_EQ(scene.found, std::optional<HWND>(nullptr));
    EXPECT_EQ(scene.cancels, 0);
}

TEST(WindowFinder, EscapeOrALostMouseCaptureEndsTheDragWithNoWindow) {
    OtherProgram program(L"/captioned 60 60 400 300");
    const HWND target = program.Window();
    ASSERT_NE(target, nullptr);
    struct Interruption {
        const char* name;
        void (*interrupt)(HWND finder);
    };
    const Interruption interruptions[] = {
        {"Escape", [](HWND) { PressKeys({VK_ESCAPE}); }},
        // What the system sends as a dialog or another program takes over.
        {"CancelMode", [](HWND finder) { ::SendMessageW(finder, WM_CANCELMODE, 0, 0); }},
    };
    FinderScene scene;
    for (const Interruption& interruption : interruptions) {
        SCOPED_TRACE(interruption.name);
        scene.Reset();
        ASSERT_TRUE(scene.Press());
        ASSERT_TRUE(scene.DragTo({260, 210}, target));
        interruption.interrupt(scene.finder.Handle());
        EXPECT_TRUE(testsupport::WaitUntil([&] { return scene.cancels == 1; }, 20s));
        EXPECT_FALSE(scene.finder.Dragging());
        EXPECT_EQ(::GetCapture(), nullptr);
        for (HWND overlay : testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), L"TFormDusklet_1")) {
            EXPECT_FALSE(::IsWindowVisible(overlay));
        }
        // Letting go of the button afterwards picks nothing: checked once the
        // system has the button up and this thread has no input left to handle.
        SetLeftButton(false);
        EXPECT_TRUE(testsupport::WaitUntil(
            [] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0 && HIWORD(::GetQueueStatus(QS_INPUT)) == 0; }));
        EXPECT_FALSE(scene.found.has_value());
        EXPECT_EQ(scene.cancels, 1);
    }
}

// The finder's reading of a window's shape: a round window leaves its
// rectangle's corners to the windows beneath.
TEST(SystemPickSource, APointOutsideAWindowsRegionMissesIt) {
    const testsupport::PopupWindow round(L"PickRoundWindow", u"", RECT{500, 100, 600, 200});
    const testsupport::PopupWindow square(L"PickSquareWindow", u"", RECT{500, 300, 600, 400});
    ASSERT_NE(::SetWindowRgn(round.Handle(), ::CreateEllipticRgn(0, 0, 100, 100), TRUE), 0);
    ui::SystemPickSource desktop;
    const auto handle = [](const ui::Window& w) { return reinterpret_cast<core::WindowHandle>(w.Handle()); };
    EXPECT_FALSE(desktop.HitsShape(handle(round), {503, 103}));
    EXPECT_TRUE(desktop.HitsShape(handle(round), {550, 150}));
    EXPECT_TRUE(desktop.HitsShape(handle(round), {550, 102})) << "the top of the circle";
    EXPECT_TRUE(desktop.HitsShape(handle(square), {503, 303}));
}

}  // namespace
