#pragma once

#include "core/window_reader.h"

namespace ui {

// The desktop's top-level windows (of any process), read through the window
// manager: the one reader both programs use. A window that has just gone
// makes each read fail: 0 or false.
class SystemWindowReader : public virtual core::WindowReader {
public:
    core::WindowHandle ForegroundWindow() override;
    void EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) override;
    std::size_t ClassName(core::WindowHandle window, std::span<char16_t> buffer) override;
    std::size_t WindowText(core::WindowHandle window, std::span<char16_t> buffer) override;
    std::uint32_t Style(core::WindowHandle window) override;
    std::uint32_t ExStyle(core::WindowHandle window) override;
    bool WindowRect(core::WindowHandle window, core::Rect& rect) override;
    bool ClientRect(core::WindowHandle window, core::Rect& rect) override;
    bool LayeredAlpha(core::WindowHandle window, std::uint8_t& alpha) override;
    core::WindowHandle NextInZOrder(core::WindowHandle window) override;
    std::uint32_t ProcessId(core::WindowHandle window) override;
    // The compositor's answers; none on Wine and without the compositor.
    bool IsCloaked(core::WindowHandle window) override;
    bool VisibleFrame(core::WindowHandle window, core::Rect& rect) override;
    core::WindowHandle ChildOfClass(core::WindowHandle parent, std::u16string_view class_name) override;
};

}  // namespace ui
