#pragma once

#include "core/desktop.h"

namespace sombrix {

// The real desktop for the shadow engine: the window manager's answers, and
// strips that are TFormDusklet_1 windows of this process.
class WindowManagerDesktop : public core::Desktop {
public:
    core::WindowHandle ForegroundWindow() override;
    void EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) override;
    std::size_t ClassName(core::WindowHandle window, std::span<char16_t> buffer) override;
    std::uint32_t Style(core::WindowHandle window) override;
    std::uint32_t ExStyle(core::WindowHandle window) override;
    bool WindowRect(core::WindowHandle window, core::Rect& rect) override;
    bool ClientRect(core::WindowHandle window, core::Rect& rect) override;
    bool LayeredAlpha(core::WindowHandle window, std::uint8_t& alpha) override;
    core::WindowHandle NextInZOrder(core::WindowHandle window) override;
    bool IsCloaked(core::WindowHandle window) override;
    bool VisibleFrame(core::WindowHandle window, core::Rect& rect) override;
    std::unique_ptr<core::ShadowStrip> CreateStrip() override;
    bool PlaceStripBelow(core::ShadowStrip& strip, core::WindowHandle target, const core::Rect& bounds) override;
};

}  // namespace sombrix
