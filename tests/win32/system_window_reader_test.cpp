// The reads of other windows that WinLister lists: a caption comes from what
// the system keeps, so a program that does not answer cannot stall the list.
#include "win32/system_window_reader.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

namespace {

TEST(SystemWindowReader, ReadsTheCaptionOfAWindowWhoseProgramIsBusy) {
    HANDLE created = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
    // Its own thread makes the window and then stops answering, as a busy program does.
    std::thread busy([&] {
        window = ::CreateWindowExW(0, L"STATIC", L"忙しいウィンドウ", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                   nullptr);
        ::SetEvent(created);
        ::WaitForSingleObject(release, 30000);
        ::DestroyWindow(window);
    });
    ASSERT_EQ(::WaitForSingleObject(created, 10000), WAIT_OBJECT_0);
    ASSERT_NE(window, nullptr);

    ui::SystemWindowReader source;
    std::array<char16_t, 64> buffer{};
    const std::size_t length = source.WindowText(reinterpret_cast<core::WindowHandle>(window), buffer);
    EXPECT_EQ(std::u16string(buffer.data(), length), u"忙しいウィンドウ");

    // A buffer too short gets as much as fits, terminated.
    std::array<char16_t, 4> small{};
    EXPECT_EQ(source.WindowText(reinterpret_cast<core::WindowHandle>(window), small), 3u);
    EXPECT_EQ(std::u16string(small.data()), u"忙しい");

    ::SetEvent(release);
    busy.join();
    ::CloseHandle(created);
    ::CloseHandle(release);
}

}  // namespace
