#include "win32/private_message.h"

#include <atomic>

#include "core/check.h"

namespace ui {

namespace {
// Past the application's hand-over message (WM_APP + 0x100) and the tray's.
constexpr UINT kFirstPrivateMessage = WM_APP + 0x200;
// WM_APP's range ends where registered messages begin.
constexpr UINT kLastPrivateMessage = 0xBFFF;

std::atomic<UINT> gNextPrivateMessage{kFirstPrivateMessage};
}  // namespace

PrivateMessage::PrivateMessage() : fId(gNextPrivateMessage.fetch_add(1)) {
    SOMBRIX_ASSERT(fId <= kLastPrivateMessage);
}

bool PrivateMessage::PostTo(HWND window, WPARAM wparam, LPARAM lparam) const {
    return ::PostMessageW(window, fId, wparam, lparam) != FALSE;
}

}  // namespace ui
