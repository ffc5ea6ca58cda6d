// The reads of other windows that WinLister lists: a caption comes from what
// the system keeps, so a program that does not answer cannot stall the list.
#include "win32/system_window_reader.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

#include "core/window_program.h"
#include "other_program.h"
#include "win32/process_names.h"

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

core::WindowHandle Handle(HWND window) {
    return reinterpret_cast<core::WindowHandle>(window);
}

// A packaged app's frame is another process's window; the app's own window
// inside it is this test's. The rules and WinLister take the app's program.
TEST(SystemWindowReader, FindsTheAppInsideAPackagedFrame) {
    OtherProgram frame_host(L"/frame");
    ASSERT_TRUE(frame_host.Started());
    HWND frame = frame_host.Window();
    ASSERT_NE(frame, nullptr);

    ui::SystemWindowReader reader;
    ui::SystemProcessNames names;
    const std::u16string frame_class(core::PackagedFrameClassName);
    // Still empty: the frame is its own process's.
    EXPECT_EQ(reader.ChildOfClass(Handle(frame), core::PackagedAppClassName), 0u);
    EXPECT_EQ(core::ProgramProcessId(reader, Handle(frame), frame_class), frame_host.Id());
    EXPECT_EQ(names.ExecutableName(frame_host.Id()), u"desktop_keeper.exe");

    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = reinterpret_cast<const wchar_t*>(core::PackagedAppClassName.data());
    ::RegisterClassW(&wc);
    HWND other_child =
        ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, nullptr, nullptr, nullptr);
    HWND app = ::CreateWindowExW(0, wc.lpszClassName, L"app", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(reader.ChildOfClass(Handle(frame), core::PackagedAppClassName), Handle(app));
    EXPECT_EQ(core::ProgramProcessId(reader, Handle(frame), frame_class), ::GetCurrentProcessId());
    // Any other class keeps the window's own process.
    EXPECT_EQ(core::ProgramProcessId(reader, Handle(frame), u"Notepad"), frame_host.Id());

    ::DestroyWindow(app);
    ::DestroyWindow(other_child);
    EXPECT_EQ(core::ProgramProcessId(reader, Handle(frame), frame_class), frame_host.Id());
}

}  // namespace
