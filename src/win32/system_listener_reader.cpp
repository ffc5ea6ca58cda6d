#include "win32/system_listener_reader.h"

#include <windows.h>

#include "win32/window_handle.h"

namespace ui {

core::WindowHandle SystemListenerReader::DesktopWindow() { return AsHandle(::GetDesktopWindow()); }

bool SystemListenerReader::IsTopLevel(core::WindowHandle window) {
    return ::GetAncestor(AsHwnd(window), GA_PARENT) == ::GetDesktopWindow();
}

std::uint32_t SystemListenerReader::OwnProcessId() { return ::GetCurrentProcessId(); }

}  // namespace ui
