#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

// A program started through the shell, as ShellExecuteEx takes it.
struct LaunchRequest {
    std::u16string Verb;  // empty: the default action; "runas": with administrator rights
    std::u16string File;
    std::u16string Parameters;
    bool operator==(const LaunchRequest&) const = default;
};

// Starts it without any message of the shell's own (a refusal or a declined
// elevation prompt shows nothing); true when it started.
bool LaunchThroughShell(HWND owner, const LaunchRequest& request);

// Opens a document or URL with its registered program; nothing is shown on failure.
void OpenWithShell(HWND owner, std::u16string_view target);

// Deletes a file; true when it was there and is gone.
bool DeleteFileIfExists(std::u16string_view path);

}  // namespace ui
