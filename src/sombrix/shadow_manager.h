#pragma once

#include <memory>

#include "core/desktop.h"
#include "core/shadow_settings.h"
#include "win32/thread.h"

namespace core {
class TVisibleWindowItemList;
}

namespace sombrix {

// The engine's clock: a worker at idle priority that hands one pass of its
// tracked window list to the UI thread every 10 ms and waits for it. All
// window work happens on the UI thread. It frees itself after OnTerminate.
class TShadowManager : public ui::Thread {
public:
    TShadowManager(core::Desktop& desktop, const core::ShadowSettings& settings);

protected:
    void Execute() override;

private:
    ~TShadowManager() override;

    core::Desktop& fDesktop;
    const core::ShadowSettings& fSettings;
    std::unique_ptr<core::TVisibleWindowItemList> VWIL;
};

}  // namespace sombrix
