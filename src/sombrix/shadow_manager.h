#pragma once

#include <cstdint>
#include <memory>

#include "core/desktop.h"
#include "core/pass_pacer.h"
#include "core/shadow_settings.h"
#include "win32/thread.h"

namespace core {
class TVisibleWindowItemList;
}

namespace sombrix {

// The engine's clock: a worker at idle priority that hands passes of its
// tracked window list to the UI thread and waits for each. Every few
// milliseconds it looks at the foreground window itself; a change there or a
// window event runs a pass at once, a recent change one every 10 ms, and a
// still desktop one every 100 ms. All window work happens on the UI thread. It frees itself after
// OnTerminate.
class TShadowManager : public ui::Thread {
public:
    TShadowManager(core::Desktop& desktop, const core::ShadowSettings& settings);

protected:
    void Execute() override;

private:
    // Looks at the foreground window; true when a full pass is due.
    bool PassDue(core::PassPacer& pacer, std::int64_t now);
    ~TShadowManager() override;

    core::Desktop& fDesktop;
    const core::ShadowSettings& fSettings;
    // VWIL, the design's "visible window item list": the windows that carry a
    // shadow, with their strips. Made here, updated and destroyed on the UI
    // thread, which owns the strips' windows.
    std::unique_ptr<core::TVisibleWindowItemList> VWIL;
};

}  // namespace sombrix
