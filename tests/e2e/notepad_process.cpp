#include "notepad_process.h"

#include <chrono>

#include "wine_test_support.h"

Notepad::Notepad() {
    // It would open where it was last closed.
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Notepad");
    wchar_t command[] = L"notepad.exe";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ::CloseHandle(pi.hThread);
        fProcess = pi.hProcess;
        fId = pi.dwProcessId;
    }
}

Notepad::~Notepad() {
    if (fProcess) {
        if (fWindow) {
            ::PostMessageW(fWindow, WM_CLOSE, 0, 0);
        }
        if (::WaitForSingleObject(fProcess, 5000) == WAIT_TIMEOUT) {
            ::TerminateProcess(fProcess, 1);
            ::WaitForSingleObject(fProcess, 5000);
        }
        ::CloseHandle(fProcess);
    }
}

HWND Notepad::WaitAndMove(const RECT& r) {
    testsupport::WaitUntil(
        [&] {
            const auto windows = testsupport::TopLevelWindowsOf(fId, L"Notepad");
            fWindow = windows.empty() ? nullptr : windows.front();
            return fWindow != nullptr;
        },
        std::chrono::seconds(20));
    if (fWindow) {
        ::SetWindowPos(fWindow, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return fWindow;
}
