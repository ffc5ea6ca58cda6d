#pragma once

#include "core/window_list_source.h"

namespace winlister {

// The real desktop, read through the window manager.
class DesktopWindowSource : public core::WindowListSource {
public:
    void EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) override;
    std::size_t ClassName(core::WindowHandle window, std::span<char16_t> buffer) override;
    std::size_t WindowText(core::WindowHandle window, std::span<char16_t> buffer) override;
    std::uint32_t Style(core::WindowHandle window) override;
    std::uint32_t ExStyle(core::WindowHandle window) override;
    bool WindowRect(core::WindowHandle window, core::Rect& rect) override;
    bool ClientRect(core::WindowHandle window, core::Rect& rect) override;
};

}  // namespace winlister
