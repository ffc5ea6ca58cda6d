#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "win32/unique_handle.h"

namespace ui {

// The system folder (C:\Windows\system32), where the programs we start by
// full path live.
std::u16string SystemFolder();

// One variable added to a started program's environment.
struct EnvironmentAddition {
    std::u16string Name;
    std::u16string Value;  // nothing is added when empty
};

// Starts a console program with no console window, not even under a
// terminal host: application by full path (never searched for), with its
// command line, working directory and the caller's environment plus one
// variable. The process, for waiting on it; empty when it could not start.
KernelHandle StartHidden(const std::u16string& application, const std::u16string& command_line,
                         const std::u16string& working_directory, const EnvironmentAddition& addition = {});

// The exit code of a process that has ended; nothing while it runs.
std::optional<unsigned long> ExitCodeOf(const KernelHandle& process);

// The process that owns a window, opened for waiting on its end; empty when
// the window or the process is gone.
KernelHandle ProcessOfWindow(HWND window);

// Waits until the process has ended or the time is up; true when it ended
// (an empty handle has nothing to wait for).
bool WaitForProcessExit(const KernelHandle& process, unsigned long milliseconds);

}  // namespace ui
