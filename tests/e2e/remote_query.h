// Asking a control of another process for a rectangle: common controls only
// answer into their own process's memory, so the rectangle goes there and back.
#pragma once

#include <windows.h>

// Sends message to control with a pointer to a RECT in process (which must
// allow memory operations), holding in first; returns what the control wrote.
RECT AskRect(HANDLE process, HWND control, UINT message, WPARAM wparam, RECT in = {});
