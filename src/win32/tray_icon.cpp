#include "win32/tray_icon.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "win32/message_filter.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
constexpr UINT kCallbackMessage = WM_APP + 1;
}

TrayIcon::TrayIcon() {
    fTaskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
    // Top-level (not message-only) so that it hears TaskbarCreated.
    CreateCustom(kWindowClass, WS_POPUP, WS_EX_TOOLWINDOW, nullptr, u"", 0, 0, 0, 0);
}

TrayIcon::~TrayIcon() {
    // Comes before Destroy because the shell finds the icon by its window handle.
    Remove();
    Destroy();
}

void TrayIcon::LetTaskbarCreatedThrough() {
    if (fTaskbarCreated != 0) {
        LetThroughFromFewerRights(Window::Handle(), fTaskbarCreated);
    }
}

NOTIFYICONDATAW TrayIcon::IconData() const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = Window::Handle();
    data.uID = kIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = fIcon;
    const size_t n = std::min(fHint.size(), std::size(data.szTip) - 1);
    std::copy_n(fHint.begin(), n, reinterpret_cast<char16_t*>(data.szTip));
    return data;
}

void TrayIcon::SetHint(std::u16string_view hint) {
    fHint = hint;
    if (!fVisible) {
        return;  // the next Add takes it
    }
    NOTIFYICONDATAW data = IconData();
    if (!::Shell_NotifyIconW(NIM_MODIFY, &data)) {
        // Gone with the shell: TaskbarCreated adds it again, with this tip.
        TraceError(u"Shell_NotifyIconW NIM_MODIFY", ::GetLastError());
    }
}

bool TrayIcon::Add() {
    NOTIFYICONDATAW data = IconData();
    if (!::Shell_NotifyIconW(NIM_ADD, &data)) {
        // No shell yet is the usual reason; TaskbarCreated tries again.
        TraceError(u"Shell_NotifyIconW NIM_ADD", ::GetLastError());
        return false;
    }
    data.uVersion = NOTIFYICON_VERSION_4;
    ::Shell_NotifyIconW(NIM_SETVERSION, &data);
    return true;
}

void TrayIcon::Remove() {
    if (!fVisible) {
        return;
    }
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = Window::Handle();
    data.uID = kIconId;
    ::Shell_NotifyIconW(NIM_DELETE, &data);
}

void TrayIcon::SetVisible(bool visible) {
    if (visible == fVisible) {
        return;
    }
    if (visible) {
        Add();  // if the shell is not there yet, TaskbarCreated adds it later
        fVisible = true;
    } else {
        Remove();
        fVisible = false;
    }
}

LRESULT TrayIcon::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kCallbackMessage) {
        // In version 4 the low word of lparam is the event, and wparam carries the screen
        // position.
        switch (LOWORD(lparam)) {
            // Version 4 reports a click (mouse or keyboard) once, as a selection.
            case NIN_SELECT:
            case NIN_KEYSELECT:
                if (OnClick) {
                    OnClick();
                }
                break;
            case WM_LBUTTONDBLCLK:
                if (OnDblClick) {
                    OnDblClick();
                }
                break;
            case WM_CONTEXTMENU:
                if (fMenu) {
                    // These macros keep the sign, which matters on a monitor left of the primary
                    // one: a low word of 0xFF38 is x = -200.
                    fMenu->Popup(Window::Handle(), POINT{GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam)});
                }
                break;
            default:
                break;
        }
        return 0;
    }
    // A failed registration leaves fTaskbarCreated at 0, which is also WM_NULL; without the zero
    // test that message would add the icon again.
    if (message == fTaskbarCreated && fTaskbarCreated != 0 && fVisible) {
        Add();
        return 0;
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
