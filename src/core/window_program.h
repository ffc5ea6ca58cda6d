#pragma once

#include <cstdint>
#include <string_view>

#include "core/window_reader.h"

namespace core {

// A packaged app's window is a frame of one system process (the same one
// for every such app) that hosts the app's own window as a child. The users'
// rules and WinLister name the app, not that process. Views of the literals,
// so data() ends in a NUL for the system's calls.
inline constexpr std::u16string_view PackagedFrameClassName = u"ApplicationFrameWindow";
inline constexpr std::u16string_view PackagedAppClassName = u"Windows.UI.Core.CoreWindow";

// Whether a top-level window of this class takes its program from a hosted
// child rather than from its own process (exact comparison, as class names
// of windows are matched where the system's own names are meant).
bool TakesProgramFromHostedApp(std::u16string_view class_name);

// The id of the process whose program the top-level window counts as: the
// hosted app's for a packaged app's frame, while it hosts one (a frame that
// is still empty or whose app the system suspended is the frame process's
// own); the window's own otherwise. 0 when the window has gone.
std::uint32_t ProgramProcessId(WindowReader& reader, WindowHandle window, std::u16string_view class_name);

}  // namespace core
