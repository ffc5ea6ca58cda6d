/*
 * Checks the application object across two threads. The test's own thread creates the object and
 * so is the UI thread, while a helper thread acts on it. In one test the helper hands calls over
 * and waits for them; in the other it finds and closes the message box that the UI thread is
 * waiting in.
 */
#include "win32/application.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "wine_test_support.h"

namespace {

TEST(Application, SynchronizeRunsTheCallOnTheUiThreadAndWaitsForIt) {
    ui::Application app(u"テスト");
    const DWORD ui_thread = ::GetCurrentThreadId();
    std::atomic<DWORD> ran_on{0};
    std::atomic<bool> worker_done{false};
    bool returned = false;
    bool threw = false;
    std::thread worker([&] {
        returned = app.Synchronize([&] {
            ::Sleep(50);  // the worker must still be waiting
            ran_on = ::GetCurrentThreadId();
        });
        EXPECT_EQ(ran_on.load(), ui_thread);
        try {
            // Thrown on the UI thread, the exception has to come out of Synchronize on this
            // thread.
            app.Synchronize([] { throw std::runtime_error("x"); });
        } catch (const std::runtime_error&) {
            threw = true;
        }
        worker_done = true;
    });
    // Both calls need this thread to run them, so joining the worker straight away would block the
    // two on each other.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return worker_done.load(); }));
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(threw);
}

TEST(Application, MessageBoxIsOwnedByTheApplicationWindowAndCaptionedWithTheTitle) {
    ui::Application app(u"Sombrix");
    std::atomic<bool> seen{false};
    std::thread watcher([&] {
        HWND box = nullptr;
        testsupport::WaitUntil([&] {
            for (HWND w : testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), L"#32770")) {
                if (::IsWindowVisible(w)) {
                    box = w;
                }
            }
            return box != nullptr;
        });
        if (box) {
            seen = testsupport::WindowText(box) == L"Sombrix" && ::GetWindow(box, GW_OWNER) == app.Handle();
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    EXPECT_EQ(app.ShowMessageBox(u"終了します。", MB_OK | MB_ICONINFORMATION), IDOK);
    watcher.join();
    EXPECT_TRUE(seen.load());
}

}  // namespace
