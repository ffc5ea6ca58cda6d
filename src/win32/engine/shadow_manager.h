#pragma once

#include <cstdint>
#include <memory>

#include "core/desktop.h"
#include "core/shadow_settings.h"
#include "win32/process_names.h"
#include "win32/thread.h"

namespace core {
class TVisibleWindowItemList;
}

namespace ui {

// The engine's clock: a worker that runs the engine's loop (core::
// RunEngineLoop), hands each pass of its tracked window list to the UI
// thread and waits for it. Between passes it waits for window events or the
// pacer's next moment, and at most looks at the foreground window. All window
// work happens on the UI thread. It frees itself after OnTerminate.
class TShadowManager : public Thread {
public:
    // The engine keeps `settings` as they are now; later changes to the
    // caller's reach only the next engine.
    TShadowManager(core::Desktop& desktop, core::ShadowSettings settings);

protected:
    void Execute() override;

private:
    ~TShadowManager() override;

    core::Desktop& fDesktop;
    // The engine's own copy, taken when it is made: the list, the listener
    // and every strip read only this, so that the settings window may change
    // its settings while this engine still runs or stops.
    const core::ShadowSettings fSettings;
    // The programs the rules by program ask for, read on the UI thread in the
    // passes; the list keeps each name while its process shows windows.
    SystemProcessNames fProcessNames;
    // VWIL, the design's "visible window item list": the windows that carry a
    // shadow, with their strips. Made here, updated and destroyed on the UI
    // thread, which owns the strips' windows.
    std::unique_ptr<core::TVisibleWindowItemList> VWIL;
};

}  // namespace ui
