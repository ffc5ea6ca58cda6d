// Holds the desktop for a whole test run. Wine ends the desktop's process
// (and with it the tray) when the last program on the desktop exits, then
// starts it again for the next one; test programs that come and go would race
// with that restart.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 0, 0, nullptr,
                                    nullptr, nullptr, nullptr);
    MSG msg;
    while (window && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::DispatchMessageW(&msg);
    }
    return 0;
}
