#include "win32/system_pick_source.h"

#include <windows.h>

#include "core/window_rules.h"
#include "win32/unique_handle.h"
#include "win32/window_enum.h"
#include "win32/window_handle.h"

namespace ui {

void SystemPickSource::EnumerateTopLevelWindows(const std::function<bool(core::WindowHandle)>& visit) {
    ForEachTopLevelWindow([&visit](HWND hwnd) { return visit(AsHandle(hwnd)); });
}

bool SystemPickSource::IsVisible(core::WindowHandle window) {
    // A cloaked window keeps its visible style but is not on the screen.
    return ::IsWindowVisible(AsHwnd(window)) && !fReader.IsCloaked(window);
}

bool SystemPickSource::WindowRect(core::WindowHandle window, core::Rect& rect) {
    return fReader.WindowRect(window, rect);
}

bool SystemPickSource::VisibleFrame(core::WindowHandle window, core::Rect& rect) {
    return fReader.VisibleFrame(window, rect);
}

std::uint32_t SystemPickSource::ExStyle(core::WindowHandle window) {
    return fReader.ExStyle(window);
}

std::u16string SystemPickSource::ClassName(core::WindowHandle window) {
    char16_t buffer[core::ClassNameCapacity] = {};
    return std::u16string(buffer, fReader.ClassName(window, buffer));
}

std::uint32_t SystemPickSource::ProcessId(core::WindowHandle window) {
    return fReader.ProcessId(window);
}

bool SystemPickSource::HitsShape(core::WindowHandle window, core::Point point) {
    const UniqueHandle<GdiObjectTraits<HRGN>> region(::CreateRectRgn(0, 0, 0, 0));
    if (!region) {
        return true;
    }
    const int kind = ::GetWindowRgn(AsHwnd(window), region.Get());
    if (kind == ERROR) {
        return true;  // no region of its own: the whole rectangle is the window
    }
    // The region is in window coordinates: relative to the window rectangle's
    // top left corner.
    RECT r{};
    if (!::GetWindowRect(AsHwnd(window), &r)) {
        return false;
    }
    return ::PtInRegion(region.Get(), point.x - r.left, point.y - r.top) != FALSE;
}

}  // namespace ui
