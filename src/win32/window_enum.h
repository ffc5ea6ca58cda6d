#pragma once

#include <windows.h>

#include <functional>

namespace ui {

// visit returns false to stop early.
void ForEachTopLevelWindow(const std::function<bool(HWND)>& visit);
// Every descendant of parent, not only the direct children.
void ForEachChildWindow(HWND parent, const std::function<bool(HWND)>& visit);

}  // namespace ui
