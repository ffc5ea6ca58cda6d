// The engine thread against the real window manager: however a run ends, its
// strips close on the UI thread and its owner hears of the end; what it reads
// are the settings it started with.
#include "win32/engine/shadow_manager.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "core/shadow_settings.h"
#include "win32/application.h"
#include "win32/engine/form_dusklet.h"
#include "win32/engine/window_manager_desktop.h"
#include "win32/form.h"
#include "win32/locale_compare.h"
#include "win32/wide.h"
#include "win32/worker_link.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

// An ordinary framed window, the kind that gets a shadow.
class FramedWindow : public ui::Form {
public:
    // The window is shown without being activated, so the test does not depend on getting the
    // focus.
    FramedWindow() {
        CreateForm(L"ShadowManagerTestWindow", u"影のテスト", 300, 200);
        ::SetWindowPos(Handle(), HWND_TOP, 200, 200, 300, 200, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    // Destroying the window here lets it go while this class is still whole, before the base
    // destructor runs.
    ~FramedWindow() override { Destroy(); }
};

// The real desktop, except that a pass fails once it has been asked to.
class FailingDesktop : public ui::WindowManagerDesktop {
public:
    // Atomic because the test sets it on its own thread while the engine thread reads it during a
    // pass.
    std::atomic<bool> fail{false};
    void EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) override {
        if (fail) {
            throw std::runtime_error("the pass fails");
        }
        WindowManagerDesktop::EnumerateTopLevelWindows(visit);
    }
};

std::vector<HWND> Strips() {
    return testsupport::TopLevelWindowsOf(::GetCurrentProcessId(), ui::W(ui::TFormDusklet_1::kClassName.data()));
}

std::size_t StripsOfThisProcess() { return Strips().size(); }

// Whether the visible strips together frame the window: its shadow is where the window is.
bool StripsFrame(HWND window) {
    RECT frame{};
    for (HWND strip : Strips()) {
        RECT r{};
        if (::IsWindowVisible(strip) && ::GetWindowRect(strip, &r)) {
            ::UnionRect(&frame, &frame, &r);
        }
    }
    RECT w{};
    ::GetWindowRect(window, &w);
    return frame.left < w.left && frame.top < w.top && frame.right > w.right && frame.bottom > w.bottom;
}

struct EngineScene {
    ui::Application app{u"Sombrix"};
    FramedWindow window;
    FailingDesktop desktop;
    core::ShadowSettings settings{ui::CompareTextLocaleIgnoreCase};
    bool ended = false;

    EngineScene() { core::SetDefaultSettings(settings); }

    bool Start() {
        return manager.Start(
            {}, [this](ui::TShadowManager&) { ended = true; }, desktop, settings);
    }
    bool PumpUntil(const std::function<bool()>& done) {
        return testsupport::WaitUntil(
            [&] {
                testsupport::PumpMessages(20ms);
                return done();
            },
            std::chrono::seconds(20));
    }
    ui::WorkerLink<ui::TShadowManager> manager;
};

TEST(ShadowManager, APassThatThrowsClosesEveryStripAndStillEnds) {
    EngineScene scene;
    ASSERT_TRUE(scene.Start());
    // One framed window brings four strips; waiting for them proves there is something to close
    // before the failure is switched on.
    ASSERT_TRUE(scene.PumpUntil([] { return StripsOfThisProcess() == 4; }));
    scene.desktop.fail = true;
    ASSERT_TRUE(scene.PumpUntil([&] { return scene.ended; }));
    // Nothing is pumped between the end notice and this count, so the strips must already be
    // closed when the owner hears of the end.
    EXPECT_EQ(StripsOfThisProcess(), 0u) << "no ghost strips";
}

TEST(ShadowManager, AStopRequestClosesEveryStripAndEnds) {
    EngineScene scene;
    ASSERT_TRUE(scene.Start());
    ASSERT_TRUE(scene.PumpUntil([] { return StripsOfThisProcess() == 4; }));
    scene.manager.RequestStop();
    ASSERT_TRUE(scene.PumpUntil([&] { return scene.ended; }));
    EXPECT_EQ(StripsOfThisProcess(), 0u);
}

TEST(ShadowManager, KeepsTheSettingsItStartedWithWhenTheirOwnerChangesThem) {
    EngineScene scene;
    ASSERT_TRUE(scene.Start());
    ASSERT_TRUE(scene.PumpUntil([] { return StripsOfThisProcess() == 4; }));
    // As "適用" does while an engine still stops: the owner's settings now
    // exclude the window; only a new engine may hear of it.
    scene.settings.ExcludeClassNames.SetText(u"ShadowManagerTestWindow");
    ::SetWindowPos(scene.window.Handle(), nullptr, 260, 240, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(scene.PumpUntil([&] { return StripsFrame(scene.window.Handle()); }))
        << "the shadow follows the moved window";
    testsupport::PumpMessages(500ms);
    EXPECT_EQ(StripsOfThisProcess(), 4u);
    EXPECT_TRUE(StripsFrame(scene.window.Handle()));
    scene.manager.RequestStop();
    ASSERT_TRUE(scene.PumpUntil([&] { return scene.ended; }));
}

}  // namespace
