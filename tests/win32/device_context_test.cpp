// The owners of a window's device context and of an object selected into one.
#include "win32/unique_handle.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectedObject, PutsBackWhatItDisplacedWhenItEnds) {
    const ui::WindowDc screen(nullptr);
    ASSERT_TRUE(screen);
    const ui::FontHandle font(::CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
    ASSERT_TRUE(font);
    const HGDIOBJ before = ::GetCurrentObject(screen.Get(), OBJ_FONT);
    // If the new font were already the current one, the checks below would hold without any
    // selection taking place.
    ASSERT_NE(before, font.Get());
    {
        // The inner block ends the selection while the context and the font still exist, so the
        // old font can be seen back in place.
        const ui::SelectedObject selected(screen.Get(), font.Get());
        EXPECT_EQ(::GetCurrentObject(screen.Get(), OBJ_FONT), font.Get());
    }
    EXPECT_EQ(::GetCurrentObject(screen.Get(), OBJ_FONT), before);
}

TEST(WindowDc, GivesTheWindowsOwnContext) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    {
        // The block also gives the context up before its window is destroyed.
        const ui::WindowDc dc(window);
        ASSERT_TRUE(dc);
        EXPECT_EQ(::WindowFromDC(dc.Get()), window);
    }
    ::DestroyWindow(window);
}

}  // namespace
