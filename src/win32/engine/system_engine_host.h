#pragma once

#include <cstdint>

#include "core/engine_loop.h"
#include "core/shadow_settings.h"
#include "win32/thread.h"
#include "win32/window_event_watch.h"

namespace core {
class TVisibleWindowItemList;
}

namespace ui {

// The engine's loop on the real system: a steady clock, the event watch's
// waits, and passes handed to the UI thread.
class SystemEngineHost final : public core::EngineHost {
public:
    // `rules` go to the event watch and must outlive the host unchanged.
    SystemEngineHost(Thread& thread, const core::ShadowSettings& rules, core::TVisibleWindowItemList& list);

    std::int64_t NowMs() override;
    std::uint32_t Wait(const core::EngineWait& wait) override;
    bool RunPass(core::PassReport& report) override;
    bool StopRequested() override;

private:
    Thread& fThread;
    WindowEventWatch fEvents;
    core::TVisibleWindowItemList& fList;
};

}  // namespace ui
