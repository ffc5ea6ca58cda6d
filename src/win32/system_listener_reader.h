#pragma once

#include "core/window_event_listener.h"
#include "win32/system_window_reader.h"

namespace ui {

// What the window event listener reads of the system, through the window
// manager; it keeps nothing, so the listener's thread may use it alone.
class SystemListenerReader final : public SystemWindowReader, public core::ListenerReader {
public:
    core::WindowHandle DesktopWindow() override;
    bool IsTopLevel(core::WindowHandle window) override;
    std::uint32_t OwnProcessId() override;
};

}  // namespace ui
