// Our self-drawn controls as the screen shows them, and their clicks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control_test_form.h"
#include "win32/color_swatch.h"
#include "win32/dib_surface.h"
#include "win32/image.h"
#include "win32/paint_box.h"
#include "wine_test_support.h"

namespace {

using controltest::Page;
using namespace std::chrono_literals;

// 0x00RRGGBB from a colour reference.
std::uint32_t Rgb(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }

// The control's pixels on screen, top row first, 0x00RRGGBB.
struct Shot {
    int width = 0;
    std::vector<std::uint32_t> pixels;
    // Rows lie one after another and nothing checks the range: in a shot 29 wide, (1, 1) is index
    // 30.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Pumping messages and then UpdateWindow gets pending paints out before the screen is read, so the
// shot doesn't hold stale pixels. GetWindowRect covers the whole window in screen coordinates, so
// (0, 0) is its outer corner, border included.
Shot Capture(HWND control) {
    testsupport::PumpMessages(100ms);
    ::UpdateWindow(control);
    RECT r{};
    ::GetWindowRect(control, &r);
    return Shot{r.right - r.left, testsupport::CaptureScreen(r)};
}

const std::uint32_t kButtonFace = Rgb(::GetSysColor(COLOR_BTNFACE));

class ColorSwatch : public controltest::ControlOnPage<ui::ColorSwatch> {
protected:
    ColorSwatch() { control.SetBounds(10, 10, 29, 21); }
};

TEST_F(ColorSwatch, ShowsItsColourInsideABlackFrame) {
    EXPECT_EQ(control.Color(), 0u);  // black until told otherwise
    control.SetColor(0x7F4080FF);    // colour reference: red FF, green 80, blue 40; the top byte goes
    EXPECT_EQ(control.Color(), 0x004080FFu);
    const Shot shot = Capture(control.Handle());
    EXPECT_EQ(shot.At(0, 0), 0u);
    EXPECT_EQ(shot.At(28, 20), 0u);
    EXPECT_EQ(shot.At(14, 0), 0u);
    // (1, 1) and (27, 19) are the first and last pixels inside a frame one pixel thick, in a box
    // of 29 by 21.
    EXPECT_EQ(shot.At(1, 1), 0xFF8040u);
    EXPECT_EQ(shot.At(14, 10), 0xFF8040u);
    EXPECT_EQ(shot.At(27, 19), 0xFF8040u);
}

TEST_F(ColorSwatch, AnyMouseButtonAndSpaceRunOnClick) {
    int clicks = 0;
    control.OnClick = [&] { ++clicks; };
    // In a window class with CS_DBLCLKS a quick second press arrives as WM_LBUTTONDBLCLK instead
    // of WM_LBUTTONDOWN, so it has to count as a click too.
    const UINT presses[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_LBUTTONDBLCLK};
    for (UINT press : presses) {
        SCOPED_TRACE(press);
        const int before = clicks;
        ::SendMessageW(control.Handle(), press, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(clicks, before + 1);
        EXPECT_EQ(::GetFocus(), control.Handle());  // clicked, it has the keyboard
    }
    clicks = 0;
    controltest::PressKey(control.Handle(), VK_SPACE);
    controltest::PressKey(control.Handle(), VK_RETURN);
    EXPECT_EQ(clicks, 1);
}

// A plain (not focusable) paint box.
class PaintBox : public controltest::ControlOnPage<ui::PaintBox> {
protected:
    PaintBox() { control.SetBounds(10, 10, 80, 51); }
};

TEST_F(PaintBox, OnPaintDrawsTheWholeBoxThroughTheBuffer) {
    int paints = 0;
    RECT painted{};
    control.OnPaint = [&](HDC dc, const RECT& client) {
        ++paints;
        painted = client;
        // 80 / 2 = 40, and FillRect leaves out the right edge: columns 0 to 39 turn black, column
        // 40 is the first left alone.
        RECT left{0, 0, client.right / 2, client.bottom};
        ::FillRect(dc, &left, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    };
    const Shot shot = Capture(control.Handle());
    EXPECT_EQ(painted.right, 80);
    EXPECT_EQ(painted.bottom, 51);
    EXPECT_EQ(shot.At(0, 0), 0u);
    EXPECT_EQ(shot.At(39, 50), 0u);
    EXPECT_EQ(shot.At(40, 0), kButtonFace);  // what OnPaint leaves is background
    EXPECT_EQ(shot.At(79, 50), kButtonFace);
    // Showing the box has already painted it; only the paint that Repaint causes is to be counted.
    paints = 0;
    control.Repaint();
    EXPECT_EQ(paints, 1);  // at once, not at some later paint
    EXPECT_FALSE(::GetWindowLongPtrW(control.Handle(), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(PaintBox, ClickRunsOnClickWithoutTakingTheFocusUnlessFocusable) {
    ui::PaintBox& plain = control;
    ui::PaintBox focusable;
    focusable.Create(page.Parent(), true);
    focusable.SetBounds(100, 10, 80, 51);
    int clicks = 0;
    plain.OnClick = [&] { ++clicks; };
    focusable.OnClick = [&] { ++clicks; };
    ::SetFocus(page.form.Handle());
    ::SendMessageW(plain.Handle(), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 1);
    // The focus was put on the form first, so the box could have it only by taking it on the
    // click.
    EXPECT_NE(::GetFocus(), plain.Handle());
    ::SendMessageW(focusable.Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(::GetFocus(), focusable.Handle());
    EXPECT_TRUE(::GetWindowLongPtrW(focusable.Handle(), GWL_STYLE) & WS_TABSTOP);
}

// A picture in which every pixel says where it is.
std::uint32_t PixelAt(int x, int y) { return 0xFF000000u | (x * 3u) << 16 | (y * 5u) << 8 | 0x40u; }

TEST(Image, ShowsThePictureTopRowFirstFromEitherRowOrder) {
    Page page;
    ui::DibSurface bottom_up;  // rows in memory bottom first
    ASSERT_TRUE(bottom_up.Resize(80, 51));
    std::vector<std::uint32_t> top_down(80 * 51);
    for (int y = 0; y < 51; ++y) {
        for (int x = 0; x < 80; ++x) {
            // One RowStep on from TopRow is the next row down on screen, a negative step when the
            // bottom row comes first in memory. So y counts from the top in both pictures.
            bottom_up.TopRow()[y * bottom_up.RowStep() + x] = PixelAt(x, y);
            top_down[static_cast<size_t>(y) * 80 + x] = PixelAt(x, y);
        }
    }
    ui::Image from_surface;
    from_surface.Create(page.Parent());
    // Larger than the 80 by 51 picture, which leaves 10 columns and 9 rows to check for
    // background.
    from_surface.SetBounds(10, 10, 90, 60);
    ASSERT_TRUE(from_surface.SetPicture(bottom_up));
    ui::Image from_pixels;
    from_pixels.Create(page.Parent());
    from_pixels.SetBounds(110, 10, 90, 60);
    ASSERT_TRUE(from_pixels.SetPicture(top_down.data(), 80, 80, 51));
    // The loop below reads from_pixels after this refused call, so a picture cleared by it would
    // show.
    EXPECT_FALSE(from_pixels.SetPicture(nullptr, 80, 80, 51));  // the picture stays

    for (const ui::Image* image : {&from_surface, &from_pixels}) {
        const Shot shot = Capture(image->Handle());
        // The corners expose a flip: upside down, (0, 0) would have green 250 from row 50 instead
        // of 0.
        for (const POINT p : {POINT{0, 0}, POINT{79, 0}, POINT{0, 50}, POINT{79, 50}, POINT{40, 25}}) {
            // The mask drops the top byte, which a shot doesn't carry: (40, 25) is 0xFF787D40 in
            // the picture and 0x787D40 on screen.
            EXPECT_EQ(shot.At(p.x, p.y), PixelAt(p.x, p.y) & 0xFFFFFF) << p.x << "," << p.y;
        }
        EXPECT_EQ(shot.At(85, 5), kButtonFace);  // beside the picture
        EXPECT_EQ(shot.At(5, 55), kButtonFace);  // below it
    }
}

}  // namespace
