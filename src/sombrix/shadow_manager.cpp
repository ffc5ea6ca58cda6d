#include "sombrix/shadow_manager.h"

#include <chrono>

#include "core/engine_loop.h"
#include "core/visible_window_item_list.h"
#include "win32/application.h"
#include "win32/trace.h"
#include "win32/window_event_watch.h"

namespace sombrix {

namespace {

// The engine's loop on the real system: a steady clock, the event watch's
// waits, and passes handed to the UI thread.
class SystemEngineHost final : public core::EngineHost {
public:
    SystemEngineHost(ui::Thread& thread, const core::ShadowSettings& rules, core::TVisibleWindowItemList& list)
        : fThread(thread), fEvents(rules), fList(list) {}

    std::int64_t NowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::uint32_t Wait(const core::EngineWait& wait) override { return fEvents.Wait(wait); }
    bool RunPass(bool& changed) override {
        return ui::Application::Instance().Synchronize([this, &changed] { changed = fList.Update(); });
    }
    bool StopRequested() override { return fThread.Terminated(); }

private:
    ui::Thread& fThread;
    ui::WindowEventWatch fEvents;
    core::TVisibleWindowItemList& fList;
};

}  // namespace

TShadowManager::TShadowManager(core::Desktop& desktop, const core::ShadowSettings& settings)
    : fDesktop(desktop), fSettings(settings), fRules(settings) {}

TShadowManager::~TShadowManager() = default;

void TShadowManager::Execute() {
    auto& app = ui::Application::Instance();
    try {
        VWIL = std::make_unique<core::TVisibleWindowItemList>(fDesktop, fSettings);
        SystemEngineHost host(*this, fRules, *VWIL);
        core::PassPacer pacer;
        core::RunEngineLoop(host, fDesktop, pacer);
    } catch (...) {
        ui::TraceException(u"TShadowManager pass");
        // A failed pass ends the run; its strips still go below.
    }
    // Strips are windows of the UI thread: the list dies there, closing them all.
    bool closed = false;
    try {
        closed = app.Synchronize([this] { VWIL.reset(); });
    } catch (...) {
        ui::TraceException(u"TShadowManager closing the strips");
    }
    if (!closed && VWIL) {
        // No UI thread takes calls any more: the process is ending and its
        // windows go with it. Destroyed here, on the wrong thread, they would
        // stay behind pointing at freed objects.
        static_cast<void>(VWIL.release());
    }
}

}  // namespace sombrix
