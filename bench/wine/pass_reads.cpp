// The floor for a shadow pass: every 10 ms, only the reads a pass needs for
// each top-level window, and nothing done with them. Whatever a shadow
// program costs above this on a still desktop is its own overhead.
#include <windows.h>
#include <dwmapi.h>

namespace {

// Results go somewhere the compiler cannot drop.
volatile ULONG_PTR gSink;

BOOL CALLBACK ReadWindow(HWND window, LPARAM) {
    wchar_t class_name[100];
    const int length = ::GetClassNameW(window, class_name, 100);
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    const LONG ex_style = ::GetWindowLongW(window, GWL_EXSTYLE);
    RECT rect{};
    ::GetWindowRect(window, &rect);
    BYTE alpha = 0;
    if (ex_style & WS_EX_LAYERED) {
        DWORD flags = 0;
        ::GetLayeredWindowAttributes(window, nullptr, &alpha, &flags);
    }
    HWND next = ::GetWindow(window, GW_HWNDNEXT);
    DWORD cloaked = 0;
    ::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked);
    gSink = gSink + static_cast<ULONG_PTR>(length) + static_cast<ULONG_PTR>(style) +
            static_cast<ULONG_PTR>(rect.left + rect.bottom) + alpha + reinterpret_cast<ULONG_PTR>(next) + cloaked;
    return TRUE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    for (;;) {
        ::EnumWindows(&ReadWindow, 0);
        ::Sleep(10);
    }
}
