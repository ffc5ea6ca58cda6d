// Holds the desktop for a whole test run. Wine ends the desktop's process
// (and with it the tray) when the last program on the desktop exits, then
// starts it again for the next one; test programs that come and go would race
// with that restart. With "/captioned [x y width height]" it stands for
// another program's ordinary window instead: a captioned one, shown (at
// 40,40, 300 by 200 unless told). With "/strip x y width height" it stands
// for another program's strip or overlay there: a translucent, click-through,
// topmost tool window of the strips' class. With "/frame" it stands for the
// system process that draws packaged apps' frames: a shown, captioned window
// of the frames' class, for a test to put an app's window into.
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

HWND CreateStrip(const Place& at) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = ::CreateSolidBrush(RGB(0, 0, 255));
    wc.lpszClassName = L"TFormDusklet_1";
    ::RegisterClassW(&wc);
    HWND strip = ::CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName,
        L"FormDusklet_1", WS_POPUP, at.x, at.y, at.width, at.height, nullptr, nullptr, nullptr, nullptr);
    if (strip) {
        ::SetLayeredWindowAttributes(strip, 0, 128, LWA_ALPHA);
        ::ShowWindow(strip, SW_SHOWNOACTIVATE);
    }
    return strip;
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
        window = CreateStrip(PlaceAfter(strip));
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
