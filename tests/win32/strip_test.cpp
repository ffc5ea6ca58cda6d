// A shadow strip as a real layered window: what the screen shows through the
// compositor, where clicks go, and what repeated redraws cost.
#include "win32/engine/form_dusklet.h"

#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/shadow_bitmap.h"
#include "test_window.h"
#include "win32/application.h"
#include "win32/engine/window_manager_desktop.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

struct StripScene {
    static constexpr auto kTop = testsupport::ColourWindow::Layer::kTop;
    static constexpr const wchar_t* kClass = L"StripTestColourWindow";
    ui::Application app{u"Sombrix"};
    // White backdrop, then a blue target above it; the strip goes between.
    testsupport::ColourWindow backdrop{RGB(255, 255, 255), RECT{100, 100, 700, 500}, kTop, kClass};
    testsupport::ColourWindow target{RGB(0, 0, 255), RECT{300, 250, 500, 400}, kTop, kClass};
    ui::WindowManagerDesktop desktop;
    ui::TFormDusklet_1 strip;

    // A top strip 18 deep above the target, spanning its corners.
    RECT StripRect() const { return RECT{300 - 18, 250 - 18, 500 + 18, 250}; }

    // This returns void because ASSERT_TRUE needs it. The look, alpha and colour are set before
    // placing, so the strip already has them when it first appears.
    void Show(std::uint32_t colour, core::ShadowMode mode, std::int32_t delay, std::int32_t duration = 0) {
        core::StripLook look;
        look.Side = core::StripSide::Top;
        look.Mode = mode;
        // 1.1 to the power of 40 is about 45.3.
        look.SigmoidR = std::pow(1.1, 40);
        look.ShowDelay = delay;
        look.ShowDuration = duration;
        strip.SetLook(look);
        strip.SetAlpha(255);
        strip.SetShadowColor(colour);
        const RECT r = StripRect();
        ASSERT_TRUE(desktop.PlaceStripBelow(strip, reinterpret_cast<core::WindowHandle>(target.Handle()),
                                            core::Rect{r.left, r.top, r.right, r.bottom}));
    }
};

// White under a premultiplied pixel: each channel c + (255 - a) * 255 / 255.
std::uint32_t OverWhite(std::uint32_t premultiplied) {
    // For 0x80000000 the alpha is 128 and every channel is 0, so each becomes 0 + 127 and the
    // result is 0x7F7F7F.
    const unsigned a = premultiplied >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned c = (premultiplied >> shift) & 0xFF;
        // The cap at 255 keeps a channel from carrying into its neighbour once it is shifted into
        // place.
        out |= std::min(255u, c + (255 - a)) << shift;
    }
    return out;
}

// Each channel may be off by one, since blending may round differently: 0x7F matches 0x80 but not
// 0x81. The top byte is ignored, and the casts to int let the difference go below zero.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1) {
            return false;
        }
    }
    return true;
}

TEST(Strip, IsAnUnownedClickThroughLayeredToolWindowThatNeverTakesTheActivation) {
    StripScene scene;
    HWND hwnd = scene.strip.ui::Window::Handle();
    EXPECT_EQ(testsupport::ClassOf(hwnd), L"TFormDusklet_1");
    EXPECT_EQ(testsupport::WindowText(hwnd), L"FormDusklet_1");
    const auto ex = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE));
    constexpr DWORD kStripStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    // Masking first means that all four bits must be set while other extended styles may be there
    // too.
    EXPECT_EQ(ex & kStripStyle, kStripStyle);
    EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), nullptr);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
}

TEST(Strip, ShowsThePremultipliedBitmapBlendedOverWhatIsBehind) {
    StripScene scene;
    scene.Show(0x80000000, core::ShadowMode::Linear, 0);
    HWND hwnd = scene.strip.ui::Window::Handle();
    // GW_HWNDNEXT is the next window down in the z-order, so the strip lies directly beneath its
    // target with nothing between.
    EXPECT_EQ(::GetWindow(scene.target.Handle(), GW_HWNDNEXT), hwnd);
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    const RECT r = scene.StripRect();
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    core::Bitmap expected(width, height);
    core::GenerateStrip(expected.View(), core::StripSide::Top, core::ShadowMode::Linear, 0x80000000, 1.1);
    size_t mismatched = 0;
    std::uint32_t first_bad = 0, first_want = 0;
    // The screen may lag behind the window calls, so the picture is captured again until it
    // matches or five seconds have passed.
    const bool matched = testsupport::WaitUntil(
        [&] {
            const auto shown = testsupport::CaptureScreen(r);
            // The count starts afresh for each capture, so a failure message describes the last
            // picture and not the sum of all attempts.
            mismatched = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t want = OverWhite(expected.View().Pixel(x, y));
                    const std::uint32_t got = shown[static_cast<size_t>(y) * width + x];
                    // Every bad pixel raises the count, but only the first one of a capture is
                    // kept as the example.
                    if (!Near(got, want) && mismatched++ == 0) {
                        first_bad = got;
                        first_want = want;
                    }
                }
            }
            return mismatched == 0;
        },
        5s);
    EXPECT_TRUE(matched) << mismatched << " pixels differ, e.g. " << std::hex << first_bad << " for "
                         << first_want;
    // The outermost row is fully transparent; the row next to the window is the darkest.
    const auto shown = testsupport::CaptureScreen(r);
    // The strip is 236 by 18, so this is pixel 118 of the top row; the next check reads the same
    // column in row 17, at index 4130, and looks at its blue byte.
    EXPECT_EQ(shown[static_cast<size_t>(width) / 2], 0xFFFFFFu);
    EXPECT_LT(shown[static_cast<size_t>(height - 1) * width + width / 2] & 0xFF, 0xB0u);
}

TEST(Strip, StaysInvisibleUntilItsDelayHasPassed) {
    StripScene scene;
    scene.Show(0xFF000000, core::ShadowMode::Solid, 100000, 300);
    // Its fade's timer has looked at the clock a good many times, over longer
    // than a fade would take, well within the delay.
    HWND hwnd = scene.strip.ui::Window::Handle();
    const auto start = std::chrono::steady_clock::now();
    int ticks = 0;
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ticks += msg.hwnd == hwnd && msg.message == WM_TIMER ? 1 : 0;
                ::DispatchMessageW(&msg);
            }
            return ticks >= 20 && std::chrono::steady_clock::now() - start >= 300ms;
        },
        30s))
        << ticks << " ticks of the fade's timer";
    EXPECT_TRUE(::IsWindowVisible(scene.strip.ui::Window::Handle()));
    EXPECT_EQ(scene.strip.Layer().AlphaInternal(), 0);
    // The white backdrop beneath may reach the screen late on a busy machine;
    // a strip that shows would keep it from ever being all white.
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            pixels = testsupport::CaptureScreen(scene.StripRect());
            return std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0xFFFFFFu; });
        },
        10s))
        << "a pixel of " << std::hex
        << *std::find_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0xFFFFFFu; });
    EXPECT_EQ(scene.strip.Layer().AlphaInternal(), 0);
}

// A cloaked window's strips leave the screen and come back as they were: the
// fade goes on where it was, the colour and the layer stay.
TEST(Strip, HidesWithoutLosingItsFadeAndShowsAgainWhenPlaced) {
    StripScene scene;
    scene.Show(0xFF000000, core::ShadowMode::Solid, 100000, 300);
    HWND hwnd = scene.strip.ui::Window::Handle();
    ASSERT_TRUE(::IsWindowVisible(hwnd));

    scene.strip.Hide();
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    // Alpha keeps the requested 255 although the delayed fade has not begun; AlphaInternal,
    // checked in the test above, is the value it has reached so far.
    EXPECT_EQ(scene.strip.Layer().Alpha(), 255);
    EXPECT_EQ(scene.strip.Layer().ShadowColor(), 0xFF000000u);
    EXPECT_TRUE(scene.strip.Layer().TimerEnabled()) << "the fade was dropped";

    const RECT r = scene.StripRect();
    ASSERT_TRUE(scene.desktop.PlaceStripBelow(scene.strip, reinterpret_cast<core::WindowHandle>(scene.target.Handle()),
                                              core::Rect{r.left, r.top, r.right, r.bottom}));
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(::GetWindow(scene.target.Handle(), GW_HWNDNEXT), hwnd);
    EXPECT_TRUE(scene.strip.Layer().TimerEnabled());
}

TEST(Strip, ClicksGoToTheWindowBehind) {
    StripScene scene;
    scene.Show(0xFF000000, core::ShadowMode::Solid, 0);
    const RECT r = scene.StripRect();
    const POINT inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // The strip is there, over the backdrop, where the click goes.
    HWND hwnd = scene.strip.ui::Window::Handle();
    RECT placed{};
    ASSERT_TRUE(::IsWindowVisible(hwnd));
    ASSERT_TRUE(::GetWindowRect(hwnd, &placed) && ::PtInRect(&placed, inside));
    EXPECT_EQ(::WindowFromPoint(inside), scene.backdrop.Handle());
}

TEST(Strip, RepeatedRecolouringAndResizingLeaksNothing) {
    StripScene scene;
    scene.Show(0x80000000, core::ShadowMode::Sigmoid, 0);
    HWND hwnd = scene.strip.ui::Window::Handle();
    auto memory = [] {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
        return counters.PagefileUsage;
    };
    // Both baselines are taken after the first picture has been made, so what a single strip needs
    // for itself is not mistaken for growth.
    const DWORD gdi_before = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    const SIZE_T memory_before = memory();
    // Hidden, so the display server is spared the 10,000 pictures; the strip
    // still regenerates and pushes every time.
    ::ShowWindow(hwnd, SW_HIDE);
    for (int i = 0; i < 10000; ++i) {
        // The colour changes every round, and the size runs through widths 200 to 206 and heights
        // 18 to 20, so no round repeats the picture before it and could pass without new work.
        scene.strip.SetShadowColor(i % 2 ? 0x80000000 : 0x4B102030);
        ::SetWindowPos(hwnd, nullptr, 0, 0, 200 + (i % 7), 18 + (i % 3), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), gdi_before);
    // Wine does not count GDI objects; a leaked bitmap per round would still
    // show as tens of megabytes.
    EXPECT_LT(memory() - std::min(memory(), memory_before), SIZE_T{8} << 20);
}

}  // namespace
