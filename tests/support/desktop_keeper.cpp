// Holds the desktop for a whole test run. Wine ends the desktop's process
// (and with it the tray) when the last program on the desktop exits, then
// starts it again for the next one; test programs that come and go would race
// with that restart. With "/captioned [x y width height]" it stands for
// another program's ordinary window instead: a captioned one, shown (at
// 40,40, 300 by 200 unless told). With "/strip x y width height" it stands
// for another program's strip or overlay there: a translucent, click-through,
// topmost tool window of the strips' class. With "/overlay x y width height"
// it stands for another program's click-through overlay of a class of its own
// (a graphics driver's in-game overlay over the whole screen, say): layered,
// WS_EX_TRANSPARENT, topmost, nearly invisible. With "/frame" it stands for
// the system process that draws packaged apps' frames: a shown, captioned
// window of the frames' class, for a test to put an app's window into.
#include <windows.h>

#include <cwchar>

namespace {

struct Place {
    int x = 40;
    int y = 40;
    int width = 300;
    int height = 200;
};

// The place given after option, if any.
Place PlaceAfter(const wchar_t* option) {
    Place place;
    Place given;
    if (option && std::swscanf(option, L"%*ls %d %d %d %d", &given.x, &given.y, &given.width, &given.height) == 4) {
        place = given;
    }
    return place;
}

// A layered, click-through, topmost tool window of class_name at `at`, shown
// without the activation.
HWND CreateClickThrough(const wchar_t* class_name, const wchar_t* caption, COLORREF colour, BYTE alpha,
                        const Place& at) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = ::CreateSolidBrush(colour);
    wc.lpszClassName = class_name;
    ::RegisterClassW(&wc);
    HWND window = ::CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName,
        caption, WS_POPUP, at.x, at.y, at.width, at.height, nullptr, nullptr, nullptr, nullptr);
    if (window) {
        ::SetLayeredWindowAttributes(window, 0, alpha, LWA_ALPHA);
        ::ShowWindow(window, SW_SHOWNOACTIVATE);
    }
    return window;
}

HWND CreateFrame(const Place& at) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ApplicationFrameWindow";
    ::RegisterClassW(&wc);
    return ::CreateWindowExW(0, wc.lpszClassName, L"packaged app", WS_OVERLAPPEDWINDOW | WS_VISIBLE, at.x, at.y,
                             at.width, at.height, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
    HWND window = nullptr;
    if (const wchar_t* strip = std::wcsstr(command_line, L"/strip")) {
        window = CreateClickThrough(L"TFormDusklet_1", L"FormDusklet_1", RGB(0, 0, 255), 128, PlaceAfter(strip));
    } else if (const wchar_t* overlay = std::wcsstr(command_line, L"/overlay")) {
        window = CreateClickThrough(L"ScreenOverlay", L"overlay", RGB(0, 255, 0), 8, PlaceAfter(overlay));
    } else if (const wchar_t* frame = std::wcsstr(command_line, L"/frame")) {
        window = CreateFrame(PlaceAfter(frame));
    } else if (const wchar_t* captioned = std::wcsstr(command_line, L"/captioned")) {
        const Place at = PlaceAfter(captioned);
        window = ::CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, at.x, at.y,
                                   at.width, at.height, nullptr, nullptr, nullptr, nullptr);
    } else {
        window = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr);
    }
    MSG msg;
    while (window && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::DispatchMessageW(&msg);
    }
    return 0;
}
