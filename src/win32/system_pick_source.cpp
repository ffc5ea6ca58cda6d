#include "win32/system_pick_source.h"

#include <windows.h>

#include <dwmapi.h>

#include "core/window_rules.h"
#include "win32/unique_handle.h"
#include "win32/window_enum.h"

namespace ui {

namespace {
HWND AsHwnd(core::WindowHandle handle) {
    return reinterpret_cast<HWND>(handle);
}
core::WindowHandle AsHandle(HWND hwnd) {
    return reinterpret_cast<core::WindowHandle>(hwnd);
}
}  // namespace

void SystemPickSource::EnumerateTopLevelWindows(const std::function<bool(core::WindowHandle)>& visit) {
    ForEachTopLevelWindow([&visit](HWND hwnd) { return visit(AsHandle(hwnd)); });
}

bool SystemPickSource::IsVisible(core::WindowHandle window) {
    if (!::IsWindowVisible(AsHwnd(window))) {
        return false;
    }
    // A cloaked window (another virtual desktop, a suspended app) keeps its
    // visible style but is not on the screen. Systems without the
    // compositor's answer (and Wine) say nothing: not cloaked.
    DWORD cloaked = 0;
    return FAILED(::DwmGetWindowAttribute(AsHwnd(window), DWMWA_CLOAKED, &cloaked, sizeof cloaked)) || cloaked == 0;
}

bool SystemPickSource::WindowRect(core::WindowHandle window, core::Rect& rect) {
    RECT r{};
    if (!::GetWindowRect(AsHwnd(window), &r)) {
        return false;
    }
    rect = core::Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

std::u16string SystemPickSource::ClassName(core::WindowHandle window) {
    char16_t buffer[core::ClassNameCapacity] = {};
    const int length =
        ::GetClassNameW(AsHwnd(window), reinterpret_cast<wchar_t*>(buffer), static_cast<int>(core::ClassNameCapacity));
    return length > 0 ? std::u16string(buffer, static_cast<std::size_t>(length)) : std::u16string();
}

std::uint32_t SystemPickSource::ProcessId(core::WindowHandle window) {
    DWORD process = 0;
    return ::GetWindowThreadProcessId(AsHwnd(window), &process) != 0 ? process : 0;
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
