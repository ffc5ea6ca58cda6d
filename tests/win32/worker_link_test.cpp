// The owner's side of a worker thread: a worker that ends first reports its
// end once and frees itself, a start the system refuses leaves nothing
// behind, and an owner that goes while its worker runs is never called back.
#include "win32/worker_link.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "win32/application.h"
#include "win32/unique_handle.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

// Runs until its gate opens or it is asked to stop, then reports progress
// once through a callback of its own, as the update's worker does.
class GatedWorker : public ui::Thread {
public:
    GatedWorker(HANDLE gate, std::atomic<int>& alive) : fGate(gate), fAlive(alive) { ++fAlive; }

    int Value = 0;
    std::function<void(int)> OnProgress;

    void DetachCallbacks() override {
        Thread::DetachCallbacks();
        OnProgress = nullptr;
    }

protected:
    void Execute() override {
        while (!Terminated() && ::WaitForSingleObject(fGate, 10) == WAIT_TIMEOUT) {
        }
        ui::Application::Instance().Synchronize([this] {
            if (OnProgress) {
                OnProgress(Value);
            }
        });
    }

private:
    ~GatedWorker() override { --fAlive; }

    HANDLE fGate;
    std::atomic<int>& fAlive;
};

struct Scene {
    ui::Application app{u"テスト"};
    ui::KernelHandle gate{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<int> alive{0};
    int ended = 0;
    int progress = 0;

    bool Start(ui::WorkerLink<GatedWorker>& link, int value, std::function<void(GatedWorker&)> also_on_end = {}) {
        return link.Start(
            [&, value](GatedWorker& worker) {
                worker.Value = value;
                worker.OnProgress = [this](int reported) { progress = reported; };
            },
            [this, also_on_end](GatedWorker& worker) {
                ended = worker.Value;
                if (also_on_end) {
                    also_on_end(worker);
                }
            },
            gate.Get(), alive);
    }
    bool PumpUntil(const std::function<bool()>& done) {
        return testsupport::WaitUntil(
            [&] {
                testsupport::PumpMessages(10ms);
                return done();
            },
            5s);
    }
};

// Runs this thread's messages until one posted now comes up: everything
// posted to the thread before it has been handled by then.
bool PumpPastWhatIsPostedNow() {
    constexpr UINT kMarker = WM_APP + 0x3A;
    if (!::PostThreadMessageW(::GetCurrentThreadId(), kMarker, 0, 0)) {
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == nullptr && msg.message == kMarker) {
                return true;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

TEST(WorkerLink, AWorkerThatEndsFirstReportsOnceAndTheEndMayStartTheNext) {
    Scene scene;
    ui::WorkerLink<GatedWorker> link;
    bool free_again = false;
    ASSERT_TRUE(scene.Start(link, 7, [&](GatedWorker&) {
        free_again = !link.Running();
        // As the engine does after a reset: the next worker from the end of the last.
        scene.Start(link, 8);
    }));
    EXPECT_TRUE(link.Running());
    // A second start while one runs is refused.
    EXPECT_FALSE(scene.Start(link, 99));

    ::SetEvent(scene.gate.Get());
    ASSERT_TRUE(scene.PumpUntil([&] { return scene.ended == 8; }));
    EXPECT_TRUE(free_again);
    EXPECT_EQ(scene.progress, 8);
    EXPECT_FALSE(link.Running());
    // Both freed themselves.
    EXPECT_TRUE(scene.PumpUntil([&] { return scene.alive == 0; }));
}

TEST(WorkerLink, AStartTheSystemRefusesLeavesNothingRunningAndNeverReports) {
    Scene scene;
    ui::WorkerLink<GatedWorker> link;
    ui::Thread::FailNextStarts(1);
    EXPECT_FALSE(scene.Start(link, 1));
    EXPECT_FALSE(link.Running());
    EXPECT_EQ(scene.alive, 0);
    // The link works for the next one.
    ::SetEvent(scene.gate.Get());
    ASSERT_TRUE(scene.Start(link, 2));
    ASSERT_TRUE(scene.PumpUntil([&] { return scene.ended == 2; }));
}

TEST(WorkerLink, AnOwnerThatGoesWhileItsWorkerRunsIsNeverCalledBack) {
    Scene scene;
    {
        ui::WorkerLink<GatedWorker> link;
        ASSERT_TRUE(scene.Start(link, 3));
        EXPECT_TRUE(link.Running());
    }
    // The worker was asked to stop: it ends without its gate, unheard, and
    // frees itself. Whatever it handed over on its way has been handled once
    // a message posted after its end has.
    EXPECT_TRUE(scene.PumpUntil([&] { return scene.alive == 0; }));
    ASSERT_TRUE(PumpPastWhatIsPostedNow());
    EXPECT_EQ(scene.ended, 0);
    EXPECT_EQ(scene.progress, 0);

    // Abandon does the same while the link lives on, and the link takes the next one.
    ui::WorkerLink<GatedWorker> link;
    ASSERT_TRUE(scene.Start(link, 4));
    link.Abandon();
    EXPECT_FALSE(link.Running());
    EXPECT_TRUE(scene.PumpUntil([&] { return scene.alive == 0; }));
    EXPECT_EQ(scene.ended, 0);
    ::SetEvent(scene.gate.Get());
    ASSERT_TRUE(scene.Start(link, 5));
    ASSERT_TRUE(scene.PumpUntil([&] { return scene.ended == 5; }));
}

}  // namespace
