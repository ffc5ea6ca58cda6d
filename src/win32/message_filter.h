#pragma once

#include <windows.h>

namespace ui {

// Lets one message through to one window from processes with fewer rights
// than this one (an elevated program hears nothing from the user's normal
// processes otherwise). Nothing changes for any other message or window.
void LetThroughFromFewerRights(HWND window, UINT message);

}  // namespace ui
