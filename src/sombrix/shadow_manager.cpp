#include "sombrix/shadow_manager.h"

#include <windows.h>

#include "core/visible_window_item_list.h"
#include "win32/application.h"

namespace sombrix {

namespace {
constexpr DWORD kPassInterval = 10;
}

TShadowManager::TShadowManager(core::Desktop& desktop, const core::ShadowSettings& settings)
    : fDesktop(desktop), fSettings(settings) {}

TShadowManager::~TShadowManager() = default;

void TShadowManager::Execute() {
    auto& app = ui::Application::Instance();
    try {
        VWIL = std::make_unique<core::TVisibleWindowItemList>(fDesktop, fSettings);
        while (app.Synchronize([this] { VWIL->Update(); })) {
            ::Sleep(kPassInterval);
            if (Terminated()) {
                break;
            }
        }
    } catch (...) {
        // A failed pass ends the run; its strips still go below.
    }
    // Strips are windows of the UI thread: the list dies there, closing them all.
    bool closed = false;
    try {
        closed = app.Synchronize([this] { VWIL.reset(); });
    } catch (...) {
    }
    if (!closed && VWIL) {
        // No UI thread takes calls any more: the process is ending and its
        // windows go with it. Destroyed here, on the wrong thread, they would
        // stay behind pointing at freed objects.
        static_cast<void>(VWIL.release());
    }
}

}  // namespace sombrix
