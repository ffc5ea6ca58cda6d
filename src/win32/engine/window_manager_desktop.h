#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "core/desktop.h"
#include "win32/system_window_reader.h"

namespace ui {

// The real desktop for the shadow engine: the shared reader's answers, the
// compositor's, and strips that are TFormDusklet_1 windows of this process.
class WindowManagerDesktop : public core::Desktop, public SystemWindowReader {
public:
    std::unique_ptr<core::ShadowStrip> CreateStrip() override;
    bool PlaceStripBelow(core::ShadowStrip& strip, core::WindowHandle target, const core::Rect& bounds) override;

    // The screens and the system's look, as last read; read again after the
    // system announced a change (SystemChanged, on the UI thread).
    std::span<const core::Monitor> Monitors() override;
    std::int32_t SystemCornerRadius() override;
    bool ClientAreaAnimation() override;
    bool HighContrast() override;
    std::optional<core::CornerPreference> WindowCornerPreference(core::WindowHandle window) override;
    bool IsArranged(core::WindowHandle window) override;
    // Any thread; the engine reads again before its next answer.
    void SystemChanged() { fStale.store(true, std::memory_order_release); }

private:
    void RefreshIfStale();

    std::atomic<bool> fStale{true};
    std::vector<core::Monitor> fMonitors;
    std::int32_t fCornerRadius = 0;
    bool fClientAreaAnimation = true;
    bool fHighContrast = false;
};

}  // namespace ui
