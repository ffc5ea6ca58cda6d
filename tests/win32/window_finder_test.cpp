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
#include "test_window.h"
#include "win32/system_pick_source.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

// Another program showing the window that `arguments` ask desktop_keeper.exe for.
class OtherProgram {
public:
    explicit OtherProgram(const std::wstring& arguments) {
        std::wstring command =
            L"\"" + testsupport::WindowsPathFromUnixPath(WINDOW_PROGRAM_UNIX_PATH) + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &fProcess)) {
            testsupport::WaitUntil([&] {
                for (HWND w : testsupport::TopLevelWindowsOf(fProcess.dwProcessId)) {
                    if (::IsWindowVisible(w)) {
                        fWindow = w;
                    }
                }
                return fWindow != nullptr;
            });
        }
    }
    ~OtherProgram() {
        if (fProcess.hProcess) {
            ::TerminateProcess(fProcess.hProcess, 0);
            ::WaitForSingleObject(fProcess.hProcess, 5000);
            ::CloseHandle(fProcess.hThread);
            ::CloseHandle(fProcess.hProcess);
        }
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Its shown window, null when it did not come.
    HWND Window() const { return fWindow; }

private:
    PROCESS_INFORMATION fProcess{};
    HWND fWindow = nullptr;
};

void SendMouse(DWORD flags, POINT at = {}) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        // 0..65535 across the primary screen.
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        input.mi.dx = (at.x * 65535 + (width - 1) / 2) / (width - 1);
        input.mi.dy = (at.y * 65535 + (height - 1) / 2) / (height - 1);
    }
    ::SendInput(1, &input, sizeof input);
}

void PressKey(WORD key) {
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, input, sizeof input[0]);
}

POINT Centre(const RECT& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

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
        ::SetForegroundWindow(form.Handle());
        testsupport::PumpMessages(100ms);
    }

    // Forgets what the last drag reported.
    void Reset() {
        hovered.clear();
        found.reset();
        cancels = 0;
    }
    // The pointer goes to `to` in steps, as a hand moves it.
    void MoveTo(POINT to) {
        POINT from{};
        ::GetCursorPos(&from);
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i) {
            SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                      {from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
            testsupport::PumpMessages(20ms);
        }
    }
    // The left button pressed on the finder; true once it follows the pointer.
    bool Press() {
        MoveTo(Centre(WindowRectOf(finder.Handle())));
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        return testsupport::WaitUntil([&] { return finder.Dragging(); }, 3s);
    }
    // Onto `to` with the button held; true once the finder has looked there.
    bool DragTo(POINT to, HWND expected_under_pointer) {
        MoveTo(to);
        return testsupport::WaitUntil([&] { return !hovered.empty() && hovered.back() == expected_under_pointer; }, 3s);
    }
    void Release() {
        SendMouse(MOUSEEVENTF_LEFTUP);
        testsupport::WaitUntil([&] { return found.has_value() || cancels > 0; }, 3s);
    }
    // What the centre of the finder shows on the screen, 0x00RRGGBB.
    std::uint32_t CentrePixel() {
        testsupport::PumpMessages(50ms);
        const POINT c = Centre(WindowRectOf(finder.Handle()));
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
        {"Escape", [](HWND) { PressKey(VK_ESCAPE); }},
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
        EXPECT_TRUE(testsupport::WaitUntil([&] { return scene.cancels == 1; }, 3s));
        EXPECT_FALSE(scene.finder.Dragging());
        EXPECT_EQ(::GetCapture(), nullptr);
        for (HWND overlay : testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), L"TFormDusklet_1")) {
            EXPECT_FALSE(::IsWindowVisible(overlay));
        }
        // Letting go of the button afterwards picks nothing.
        SendMouse(MOUSEEVENTF_LEFTUP);
        testsupport::PumpMessages(200ms);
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
