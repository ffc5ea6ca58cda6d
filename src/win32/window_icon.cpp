/*
 * Loads a window's two icons, hands them over with WM_SETICON and withdraws them before the
 * handles are destroyed. Attach fills a WindowIcons, a move passes on its window and icons
 * together, and Detach ends the arrangement for both the destructor and move assignment. A null
 * fWindow marks an object with nothing to take back.
 */
#include "win32/window_icon.h"

#include <utility>

namespace ui {

namespace {
// Loaded without LR_SHARED, so the handle is the caller's to destroy; null when loading fails.
IconHandle LoadIconResource(HINSTANCE module, int resource_id, int size) {
    return IconHandle(static_cast<HICON>(
        ::LoadImageW(module, MAKEINTRESOURCEW(resource_id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

void GiveIcon(HWND window, WPARAM which, const IconHandle& icon) {
    // WM_SETICON with a null icon would remove the one the window has.
    if (icon) {
        ::SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon.Get()));
    }
}

// Only an icon the window still shows is taken back: it may have got another
// one since, and that one is not ours to clear.
void TakeBackIcon(HWND window, WPARAM which, const IconHandle& icon) {
    if (icon && reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, which, 0)) == icon.Get()) {
        ::SendMessageW(window, WM_SETICON, which, 0);
    }
}
}  // namespace

WindowIcons WindowIcons::Attach(HWND window, HINSTANCE module, int resource_id) {
    WindowIcons icons;
    icons.fWindow = window;
    icons.fBig = LoadIconResource(module, resource_id, ::GetSystemMetrics(SM_CXICON));
    icons.fSmall = LoadIconResource(module, resource_id, ::GetSystemMetrics(SM_CXSMICON));
    GiveIcon(window, ICON_BIG, icons.fBig);
    GiveIcon(window, ICON_SMALL, icons.fSmall);
    return icons;
}

WindowIcons::~WindowIcons() {
    Detach();
}

// The moved-from object keeps no window, so its destructor sends no messages.
WindowIcons::WindowIcons(WindowIcons&& other) noexcept
    : fWindow(std::exchange(other.fWindow, nullptr)), fBig(std::move(other.fBig)), fSmall(std::move(other.fSmall)) {}

WindowIcons& WindowIcons::operator=(WindowIcons&& other) noexcept {
    if (this != &other) {
        // The old window must give up its icons before the assignments below replace them.
        Detach();
        fWindow = std::exchange(other.fWindow, nullptr);
        fBig = std::move(other.fBig);
        fSmall = std::move(other.fSmall);
    }
    return *this;
}

void WindowIcons::Detach() {
    // The window may have been destroyed first; then only the icons remain to be freed.
    if (fWindow && ::IsWindow(fWindow)) {
        TakeBackIcon(fWindow, ICON_BIG, fBig);
        TakeBackIcon(fWindow, ICON_SMALL, fSmall);
    }
    fWindow = nullptr;
    fBig.Reset();
    fSmall.Reset();
}

}  // namespace ui
