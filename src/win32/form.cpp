#include "win32/form.h"

#include <algorithm>

#include "core/text.h"
#include "win32/application.h"
#include "win32/window_enum.h"

namespace ui {

namespace {
// The Japanese texts were designed in the menu font; the others take the
// system's message font, as Windows' own dialogs do.
FontHandle CreateFormFont(UINT dpi) {
    return core::CurrentLanguage() == core::Language::Japanese ? CreateMenuFont(dpi) : CreateMessageFont(dpi);
}
}  // namespace

void Form::CreateForm(const wchar_t* class_name, std::u16string_view caption, int client_width,
                      int client_height, int min_width, int min_height, DWORD style) {
    CreateCustom(class_name, style | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, nullptr, caption);
    fDpi = DpiOf(Handle());
    fFont = CreateFormFont(fDpi);
    fMinWidth = min_width;
    fMinHeight = min_height;
    RECT r{0, 0, Scale(client_width), Scale(client_height)};
    ::AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
    ::SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::ApplyFont() {
    ForEachChildWindow(Handle(), [](HWND child) {
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(InheritedFont(::GetParent(child))), TRUE);
        return true;
    });
}

void Form::Relayout() {
    RECT r{};
    ::GetClientRect(Handle(), &r);
    Layout(r.right, r.bottom);
}

namespace {
RECT WorkAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

// The top-left corner that centres a window of this size in area.
POINT CentredIn(const RECT& area, int width, int height) {
    return POINT{area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2};
}
}  // namespace

void Form::CenterOnDesktop() {
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    const POINT at = CentredIn(WorkAreaOf(::MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY)),
                               window.right - window.left, window.bottom - window.top);
    ::SetWindowPos(Handle(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::CenterOver(HWND owner) {
    RECT area{};
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &area);
    } else {
        area = WorkAreaOf(::MonitorFromWindow(owner ? owner : Handle(), MONITOR_DEFAULTTOPRIMARY));
    }
    RECT window{};
    ::GetWindowRect(Handle(), &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    const POINT centred = CentredIn(area, w, h);
    // Keep the title bar on the owner's screen.
    const RECT work = WorkAreaOf(::MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST));
    const int x = std::max<int>(work.left, std::min<int>(centred.x, work.right - w));
    const int y = std::max<int>(work.top, std::min<int>(centred.y, work.bottom - h));
    ::SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

ModalResult Form::ShowModal(HWND owner) {
    if (fInModal || !Exists()) {
        return ModalResult::Cancel;
    }
    fInModal = true;
    fModalResult = ModalResult::None;
    // Owned by the caller's window, so it stays above it while that is disabled.
    ::SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    CenterOver(owner);
    const bool reenable = owner && ::IsWindowEnabled(owner);
    if (reenable) {
        ::EnableWindow(owner, FALSE);
    }
    ::ShowWindow(Handle(), SW_SHOW);
    ::SetForegroundWindow(Handle());
    if (fActiveControl && fActiveControl->Exists()) {
        ::SetFocus(fActiveControl->Handle());
    }

    MSG msg{};
    while (fModalResult == ModalResult::None && Exists()) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must end too
            }
            fModalResult = ModalResult::Cancel;
            break;
        }
        // Tab moves between the controls; Enter and Escape end nothing here.
        if (!::IsDialogMessageW(Handle(), &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    // The owner first, so that it gets the activation back when the form hides.
    if (reenable) {
        ::EnableWindow(owner, TRUE);
    }
    if (Exists()) {
        Hide();
    }
    fInModal = false;
    // Destroyed while it ran: nobody confirmed anything.
    return fModalResult == ModalResult::None ? ModalResult::Cancel : fModalResult;
}

void Form::Show() {
    if (!fShownOnce) {
        fShownOnce = true;
        CenterOnDesktop();
    }
    ::ShowWindow(Handle(), SW_SHOW);
}

void Form::Hide() { ::ShowWindow(Handle(), SW_HIDE); }

void Form::Close() { ::SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void Form::SetModalResult(ModalResult result) {
    fModalResult = result;
    // Set while handling a message sent from another thread or process (a
    // click or a close sent by a tool), the result would wait in GetMessage,
    // which returns only for a posted message: one wakes the loop.
    if (fInModal) {
        ::PostMessageW(Handle(), WM_NULL, 0, 0);
    }
}

void Form::BringToFront() { ::SetForegroundWindow(Handle()); }

LRESULT Form::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE:
            // The close box of a modal form is its Cancel.
            if (fInModal) {
                SetModalResult(ModalResult::Cancel);
            } else if (CanClose()) {
                Destroy();
            }
            return 0;
        case WM_DESTROY:
            FormDestroy();
            return 0;
        case WM_NCDESTROY:
            Application::Instance().MainFormDestroyed(this);
            break;
        case WM_SIZE:
            Layout(LOWORD(lparam), HIWORD(lparam));
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(fFont.Get());
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            info->ptMinTrackSize.x = Scale(fMinWidth);
            info->ptMinTrackSize.y = Scale(fMinHeight);
            return 0;
        }
        case WM_DPICHANGED: {
            fDpi = HIWORD(wparam);
            fFont = CreateFormFont(fDpi);
            ApplyFont();
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            ::SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                           suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            Relayout();
            return 0;
        }
        default:
            break;
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
