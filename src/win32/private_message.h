#pragma once

#include <windows.h>

namespace ui {

// A message number of our own for a window to post itself: each one is taken
// from a counter, so two of them never share a number, whichever windows use
// them. The numbers lie above the library's fixed WM_APP messages.
class PrivateMessage {
public:
    PrivateMessage();
    PrivateMessage(const PrivateMessage&) = delete;
    PrivateMessage& operator=(const PrivateMessage&) = delete;

    UINT Id() const { return fId; }
    // Queues it for window; it runs once the messages before it have.
    bool PostTo(HWND window, WPARAM wparam = 0, LPARAM lparam = 0) const;

private:
    UINT fId;
};

}  // namespace ui
