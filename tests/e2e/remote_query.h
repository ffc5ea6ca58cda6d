// Asking the windows of another program: with a time limit, so that a test
// never waits on a program that is busy for good, and for common controls,
// which only answer into their own process's memory, through that memory.
#pragma once

#include <windows.h>

#include <string>

// Sends a message to a window of another program, waiting at most 5 s.
LRESULT SendTo(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// An edit's own text: the system's copy of another process's caption does not
// follow what the control holds.
std::wstring EditText(HWND edit);

// Sends message to control with a pointer to a RECT in process (which must
// allow memory operations), holding in first; returns what the control wrote.
RECT AskRect(HANDLE process, HWND control, UINT message, WPARAM wparam, RECT in = {});
