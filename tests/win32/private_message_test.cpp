/*
 * Checks that message objects alive together get different numbers between WM_APP + 0x100 and
 * 0xBFFF, and that a post reaches a window's queue with both parameters but fails once the window
 * is destroyed.
 */
#include "win32/private_message.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PrivateMessage, EachTakesItsOwnNumberInTheApplicationRange) {
    const ui::PrivateMessage first;
    const ui::PrivateMessage second;
    EXPECT_NE(first.Id(), second.Id());
    for (UINT id : {first.Id(), second.Id()}) {
        EXPECT_GT(id, static_cast<UINT>(WM_APP + 0x100)) << "clear of the library's fixed messages";
        EXPECT_LE(id, 0xBFFFu);
    }
}

TEST(PrivateMessage, PostedToAWindowArrivesWithItsParameters) {
    const ui::PrivateMessage message;
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(message.PostTo(window, 7, 9));
    MSG msg{};
    // The number is both ends of the filter, so other messages queued for the window can't be
    // taken instead.
    ASSERT_TRUE(::PeekMessageW(&msg, window, message.Id(), message.Id(), PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 9);
    ::DestroyWindow(window);
    EXPECT_FALSE(message.PostTo(window)) << "a window that is gone takes nothing";
}

}  // namespace
