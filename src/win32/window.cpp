/*
 * Binds a C++ object to a window handle and carries messages between the two. CreateCustom passes
 * the object along as the creation parameter, and CustomProc attaches it at WM_NCCREATE;
 * CreateControl attaches and subclasses only once the control exists. From then on both window
 * procedures call the virtual HandleMessage, and DefaultHandler picks the system's handler by
 * fSubclassed. At WM_NCDESTROY the procedures detach the object and then call OnDestroyed, so the
 * handle is null from that point.
 */
#include "win32/window.h"

#include <commctrl.h>

#include <string>

#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
// The window property that holds the object's pointer: Attach sets it, FromHandle reads it and
// Detach removes it.
constexpr wchar_t kObjectProperty[] = L"ui.Window";
constexpr UINT_PTR kSubclassId = 0x5358;

void RegisterCustomClass(const wchar_t* class_name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    // A class is registered by its first window; later ones find it here and leave.
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), class_name, &wc)) {
        return;
    }
    wc.cbSize = sizeof wc;
    // Without CS_DBLCLKS the windows of the class would get no double-click messages.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour serves as a class brush when given as its index plus one, which keeps index
    // 0 apart from "no brush".
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    wc.lpszClassName = class_name;
    ::RegisterClassExW(&wc);
}

// A window that cannot be created leaves its object empty and the program
// going on without it; the trace at least says which one and why.
void ReportCreateFailure(const wchar_t* class_name) {
    // Read before the message is put together, since calls made on the way could change the last
    // error.
    const unsigned long error = ::GetLastError();
    TraceError(u"CreateWindowExW failed for class " + U16(class_name), error);
}
}  // namespace

// The derived part of the object is already gone here, so messages sent during the destruction
// reach Window's own virtual methods and not the overrides. A class that needs to see them has to
// call Destroy in its own destructor.
Window::~Window() { Destroy(); }

void Window::Destroy() {
    if (fHandle) {
        ::DestroyWindow(fHandle);  // WM_NCDESTROY detaches
    }
    // DestroyWindow sends WM_NCDESTROY before it returns, so after a normal destruction fHandle is
    // null by now.
    if (fHandle) {
        Detach();  // destroyed from another thread's object: at least forget it
    }
}

Window* Window::FromHandle(HWND handle) {
    return handle ? static_cast<Window*>(::GetPropW(handle, kObjectProperty)) : nullptr;
}

void Window::Attach(HWND handle) {
    fHandle = handle;
    ::SetPropW(handle, kObjectProperty, this);
}

void Window::Detach() {
    if (fHandle) {
        ::RemovePropW(fHandle, kObjectProperty);
        if (fSubclassed) {
            ::RemoveWindowSubclass(fHandle, &Window::ControlProc, kSubclassId);
            fSubclassed = false;
        }
    }
    fHandle = nullptr;
}

void Window::CreateCustom(const wchar_t* class_name, DWORD style, DWORD ex_style, HWND parent,
                          std::u16string_view text, int x, int y, int width, int height) {
    RegisterCustomClass(class_name, &Window::CustomProc);
    // The copy supplies the terminating NUL, which a string_view does not promise.
    const std::u16string caption(text);
    // The returned handle is only tested, because CustomProc has attached the object while the
    // call was still running.
    if (!::CreateWindowExW(ex_style, class_name, W(caption), style, x, y, width, height, parent, nullptr,
                           ::GetModuleHandleW(nullptr), this)) {
        ReportCreateFailure(class_name);
    }
}

void Window::CreateControl(const wchar_t* system_class, DWORD style, DWORD ex_style, HWND parent,
                           std::u16string_view text) {
    const std::u16string caption(text);
    HWND hwnd = ::CreateWindowExW(ex_style, system_class, W(caption), style | WS_CHILD, 0, 0, 0, 0, parent,
                                  nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) {
        ReportCreateFailure(system_class);
        return;
    }
    Attach(hwnd);
    // Messages sent during CreateWindowExW, such as WM_CREATE, came before the subclass, so
    // HandleMessage does not see them for a control.
    fSubclassed = ::SetWindowSubclass(hwnd, &Window::ControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(InheritedFont(parent)), FALSE);
}

HFONT InheritedFont(HWND parent) {
    for (HWND window = parent; window; window = ::GetParent(window)) {
        // A window without a font of its own answers 0 and the search goes one parent up. For a
        // button in a plain frame, the frame answers 0 and the form's font is taken.
        if (const LRESULT font = ::SendMessageW(window, WM_GETFONT, 0, 0)) {
            return reinterpret_cast<HFONT>(font);
        }
        if (!(::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
            break;  // the form: GetParent would go on to its owner
        }
    }
    return nullptr;
}

LRESULT Window::DefaultHandler(UINT message, WPARAM wparam, LPARAM lparam) {
    if (fSubclassed) {
        return ::DefSubclassProc(fHandle, message, wparam, lparam);
    }
    return ::DefWindowProcW(fHandle, message, wparam, lparam);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    return DefaultHandler(message, wparam, lparam);
}

bool Window::ReflectToChild(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            // A command from a menu or an accelerator carries no control handle and is left to the
            // window itself.
            if (lparam != 0) {
                if (Window* child = FromHandle(reinterpret_cast<HWND>(lparam))) {
                    result = 0;
                    return child->OnCommand(HIWORD(wparam));
                }
            }
            return false;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lparam);
            // The sender may be a window without an object; the notification then stays with the
            // window that received it.
            if (Window* child = FromHandle(header->hwndFrom)) {
                result = 0;
                return child->OnNotify(header, result);
            }
            return false;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            // The window's own scroll bars send 0 here; only a scroll bar or slider control gives
            // its handle.
            if (lparam != 0) {
                if (Window* child = FromHandle(reinterpret_cast<HWND>(lparam))) {
                    result = 0;
                    return child->OnScroll(LOWORD(wparam));
                }
            }
            return false;
        default:
            return false;
    }
}

LRESULT CALLBACK Window::CustomProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* self = FromHandle(hwnd);
    if (!self && message == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        if (self) {
            self->Attach(hwnd);
        }
    }
    // Some messages arrive before WM_NCCREATE, when no object is attached yet.
    if (!self) {
        return ::DefWindowProcW(hwnd, message, wparam, lparam);
    }
    LRESULT result = 0;
    // Notifications are offered to the child first, and HandleMessage sees only those the child
    // did not handle.
    if (ReflectToChild(message, wparam, lparam, result)) {
        return result;
    }
    result = self->HandleMessage(message, wparam, lparam);
    // Detaching waits until HandleMessage is done, because DefaultHandler still needs fHandle.
    // After OnDestroyed the object is not touched again.
    if (message == WM_NCDESTROY) {
        self->Detach();
        self->OnDestroyed();
    }
    return result;
}

LRESULT CALLBACK Window::ControlProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                     DWORD_PTR data) {
    auto* self = reinterpret_cast<Window*>(data);
    if (message == WM_NCDESTROY) {
        // The message goes straight down the chain, so a control's HandleMessage does not see
        // WM_NCDESTROY. It has to go first, as Detach takes the subclass away.
        const LRESULT result = ::DefSubclassProc(hwnd, message, wparam, lparam);
        self->Detach();
        self->OnDestroyed();
        return result;
    }
    return self->HandleMessage(message, wparam, lparam);
}

void Window::SetBounds(int x, int y, int width, int height) {
    // As in the other setters, nothing happens without a window, and the values are not kept for a
    // later one.
    if (fHandle) {
        ::SetWindowPos(fHandle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Window::SetVisible(bool visible) {
    if (fHandle) {
        ::ShowWindow(fHandle, visible ? SW_SHOW : SW_HIDE);
    }
}

// A window counts as visible only when its ancestors are visible too.
bool Window::Visible() const { return fHandle && ::IsWindowVisible(fHandle); }

void Window::SetEnabled(bool enabled) {
    if (fHandle) {
        ::EnableWindow(fHandle, enabled);
    }
}

bool Window::Enabled() const { return fHandle && ::IsWindowEnabled(fHandle); }

void Window::SetText(std::u16string_view text) {
    if (fHandle) {
        const std::u16string s(text);
        ::SetWindowTextW(fHandle, W(s));
    }
}

std::u16string Window::Text() const {
    if (!fHandle) {
        return {};
    }
    // One unit more than the length leaves room for the NUL. The reported length may exceed the
    // real one, so the text is cut to what was copied.
    std::u16string text(static_cast<size_t>(::GetWindowTextLengthW(fHandle)) + 1, u'\0');
    const int n = ::GetWindowTextW(fHandle, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

void Window::SetFont(HFONT font) {
    if (fHandle) {
        ::SendMessageW(fHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

}  // namespace ui
