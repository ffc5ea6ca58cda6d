// Holds the desktop for a whole test run. Wine ends the desktop's process
// (and with it the tray) when the last program on the desktop exits, then
// starts it again for the next one; test programs that come and go would race
// with that restart. With "/captioned" it stands for another program's
// ordinary window instead: a captioned one, shown.
#include <windows.h>

#include <cwchar>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR command_line, int) {
    const bool captioned = std::wcsstr(command_line, L"/captioned") != nullptr;
    HWND window = captioned ? ::CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                                40, 300, 200, nullptr, nullptr, nullptr, nullptr)
                            : ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 0, 0,
                                                nullptr, nullptr, nullptr, nullptr);
    MSG msg;
    while (window && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::DispatchMessageW(&msg);
    }
    return 0;
}
