#pragma once

#include "core/desktop.h"
#include "win32/system_window_reader.h"

namespace sombrix {

// The real desktop for the shadow engine: the shared reader's answers, the
// compositor's, and strips that are TFormDusklet_1 windows of this process.
class WindowManagerDesktop : public core::Desktop, public ui::SystemWindowReader {
public:
    bool IsCloaked(core::WindowHandle window) override;
    bool VisibleFrame(core::WindowHandle window, core::Rect& rect) override;
    std::unique_ptr<core::ShadowStrip> CreateStrip() override;
    bool PlaceStripBelow(core::ShadowStrip& strip, core::WindowHandle target, const core::Rect& bounds) override;
};

}  // namespace sombrix
