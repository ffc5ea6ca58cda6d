#include "win32/engine/system_engine_host.h"

#include <chrono>

#include "core/visible_window_item_list.h"
#include "win32/application.h"

namespace ui {

SystemEngineHost::SystemEngineHost(Thread& thread, const core::ShadowSettings& rules,
                                   core::TVisibleWindowItemList& list)
    : fThread(thread), fEvents(rules), fList(list) {}

std::int64_t SystemEngineHost::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::uint32_t SystemEngineHost::Wait(const core::EngineWait& wait) {
    return fEvents.Wait(wait);
}

bool SystemEngineHost::RunPass(core::PassReport& report) {
    return Application::Instance().Synchronize([this, &report] {
        report.Changed = fList.Update();
        report.PausedFor = fList.PausedFor();
    });
}

bool SystemEngineHost::StopRequested() {
    return fThread.Terminated();
}

}  // namespace ui
