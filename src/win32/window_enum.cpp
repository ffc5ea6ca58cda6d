/*
 * Runs a std::function over the system's window enumerations: its address travels as the LPARAM to
 * Visit, whose result tells the system whether to go on.
 */
#include "win32/window_enum.h"

namespace ui {

namespace {
BOOL CALLBACK Visit(HWND window, LPARAM context) {
    return (*reinterpret_cast<const std::function<bool(HWND)>*>(context))(window) ? TRUE : FALSE;
}
}  // namespace

void ForEachTopLevelWindow(const std::function<bool(HWND)>& visit) {
    ::EnumWindows(&Visit, reinterpret_cast<LPARAM>(&visit));
}

void ForEachChildWindow(HWND parent, const std::function<bool(HWND)>& visit) {
    ::EnumChildWindows(parent, &Visit, reinterpret_cast<LPARAM>(&visit));
}

}  // namespace ui
