#pragma once

#include "core/window_pick.h"
#include "win32/system_window_reader.h"

namespace ui {

// The desktop's top-level windows as core::PickWindowAt asks about them, read
// through the window manager. Nothing here sends a window a message, so a
// hung program or an elevated one answers as any other.
class SystemPickSource : public core::PickSource {
public:
    void EnumerateTopLevelWindows(const std::function<bool(core::WindowHandle)>& visit) override;
    bool IsVisible(core::WindowHandle window) override;
    bool WindowRect(core::WindowHandle window, core::Rect& rect) override;
    bool VisibleFrame(core::WindowHandle window, core::Rect& rect) override;
    std::uint32_t ExStyle(core::WindowHandle window) override;
    std::u16string ClassName(core::WindowHandle window) override;
    std::uint32_t ProcessId(core::WindowHandle window) override;
    bool HitsShape(core::WindowHandle window, core::Point point) override;

private:
    // Rectangles, classes and processes are read as WinLister and the engine read them.
    SystemWindowReader fReader;
};

}  // namespace ui
