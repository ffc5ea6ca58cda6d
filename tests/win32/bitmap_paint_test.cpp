// A core bitmap painted into a device context, read back from a memory DC.
#include "win32/bitmap_paint.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "win32/dib_surface.h"

namespace {

constexpr std::uint32_t kUntouched = 0x00123456;

// An 8 x 6 surface filled with kUntouched.
struct Surface {
    ui::DibSurface dib;
    Surface() {
        EXPECT_TRUE(dib.Resize(8, 6));
        for (int y = 0; y < dib.Height(); ++y) {
            for (int x = 0; x < dib.Width(); ++x) {
                Pixel(x, y) = kUntouched;
            }
        }
    }
    // 0x00RRGGBB, top row first; what GDI drew is flushed first.
    std::uint32_t& Pixel(int x, int y) {
        ::GdiFlush();
        return dib.TopRow()[y * dib.RowStep() + x];
    }
};

// Four colours, one per corner, so a flip or a channel swap shows.
core::Bitmap Corners() {
    core::Bitmap bitmap(2, 2);
    auto view = bitmap.View();
    view.Pixel(0, 0) = 0xFFFF0000;
    view.Pixel(1, 0) = 0xFF00FF00;
    view.Pixel(0, 1) = 0xFF0000FF;
    view.Pixel(1, 1) = 0xFFFFFFFF;
    return bitmap;
}

TEST(BitmapPaint, EachPixelFillsItsBlockOfTheRectangleTopRowFirstAndNothingOutside) {
    Surface surface;
    ui::PaintBitmap(surface.dib.Dc(), RECT{2, 1, 6, 5}, Corners());
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::uint32_t expected = kUntouched;
            if (x >= 2 && x < 6 && y >= 1 && y < 5) {
                const bool right = x >= 4;
                const bool bottom = y >= 3;
                expected = bottom ? (right ? 0xFFFFFFu : 0x0000FFu) : (right ? 0x00FF00u : 0xFF0000u);
            }
            EXPECT_EQ(surface.Pixel(x, y) & 0x00FFFFFF, expected) << "at " << x << "," << y;
        }
    }
}

TEST(BitmapPaint, AnEmptyBitmapOrRectanglePaintsNothing) {
    Surface surface;
    ui::PaintBitmap(surface.dib.Dc(), RECT{0, 0, 8, 6}, core::Bitmap());
    ui::PaintBitmap(surface.dib.Dc(), RECT{3, 3, 3, 6}, Corners());
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(surface.Pixel(x, y), kUntouched) << "at " << x << "," << y;
        }
    }
}

}  // namespace
