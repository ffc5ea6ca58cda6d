#include "win32/engine/shadow_manager.h"

#include <utility>

#include "core/engine_loop.h"
#include "core/visible_window_item_list.h"
#include "win32/application.h"
#include "win32/engine/system_engine_host.h"
#include "win32/trace.h"

namespace ui {

TShadowManager::TShadowManager(core::Desktop& desktop, core::ShadowSettings settings)
    : fDesktop(desktop), fSettings(std::move(settings)) {}

TShadowManager::~TShadowManager() = default;

void TShadowManager::Execute() {
    auto& app = Application::Instance();
    try {
        VWIL = std::make_unique<core::TVisibleWindowItemList>(fDesktop, fSettings, &fProcessNames);
        SystemEngineHost host(*this, fSettings, *VWIL);
        core::PassPacer pacer;
        core::RunEngineLoop(host, fDesktop, pacer);
    } catch (...) {
        TraceException(u"TShadowManager pass");
        // A failed pass ends the run; its strips still go below.
    }
    // Strips are windows of the UI thread: the list dies there, closing them all.
    bool closed = false;
    try {
        closed = app.Synchronize([this] { VWIL.reset(); });
    } catch (...) {
        TraceException(u"TShadowManager closing the strips");
    }
    if (!closed && VWIL) {
        // No UI thread takes calls any more: the process is ending and its
        // windows go with it. Destroyed here, on the wrong thread, they would
        // stay behind pointing at freed objects.
        static_cast<void>(VWIL.release());
    }
}

}  // namespace ui
