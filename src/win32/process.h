#pragma once

#include <windows.h>

#include <string>

#include "win32/unique_handle.h"

namespace ui {

// The system folder (C:\Windows\system32), where the programs we start by
// full path live.
std::u16string SystemFolder();

// Starts a console program without a window on screen, not waiting for it:
// application by full path (never searched for), with its command line and
// working directory. False when it could not start.
bool StartHidden(const std::u16string& application, const std::u16string& command_line,
                 const std::u16string& working_directory);

// The process that owns a window, opened for waiting on its end; empty when
// the window or the process is gone.
KernelHandle ProcessOfWindow(HWND window);

// Waits until the process has ended or the time is up; true when it ended
// (an empty handle has nothing to wait for).
bool WaitForProcessExit(const KernelHandle& process, unsigned long milliseconds);

}  // namespace ui
