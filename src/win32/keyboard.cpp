/*
 * Tests the high bit of GetKeyState, which follows the calling thread's processed messages.
 */
#include "win32/keyboard.h"

#include <windows.h>

namespace ui {

bool IsKeyDown(int virtual_key) {
    return (::GetKeyState(virtual_key) & 0x8000) != 0;
}

}  // namespace ui
