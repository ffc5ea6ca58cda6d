#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <string_view>

#include "win32/popup_menu.h"
#include "win32/window.h"

namespace ui {

// An icon in the notification area. It has a hidden window of its own for the
// shell's callbacks, and puts itself back when the taskbar is recreated.
class TrayIcon : private Window {
public:
    // The icon's id under its window, for callers that look for it from outside.
    static constexpr UINT kIconId = 1;
    static constexpr wchar_t kWindowClass[] = L"ui.TrayIconWindow";

    TrayIcon();
    ~TrayIcon() override;

    void SetIcon(HICON icon) { fIcon = icon; }
    // The tip over the icon; a shown icon takes a new one at once.
    void SetHint(std::u16string_view hint);
    const std::u16string& Hint() const { return fHint; }
    void SetPopupMenu(PopupMenu* menu) { fMenu = menu; }

    void SetVisible(bool visible);
    bool Visible() const { return fVisible; }

    HWND CallbackWindow() const { return Window::Handle(); }
    // For a program run as administrator: Explorer, with the user's normal
    // rights, can then still tell it that the taskbar is back.
    void LetTaskbarCreatedThrough();

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

private:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    bool Add();
    // The icon as it stands, for the shell.
    NOTIFYICONDATAW IconData() const;
    void Remove();

    HICON fIcon = nullptr;
    std::u16string fHint;
    PopupMenu* fMenu = nullptr;
    bool fVisible = false;
    UINT fTaskbarCreated = 0;
};

}  // namespace ui
