#include "win32/process.h"

#include "win32/wide.h"

namespace ui {

std::u16string SystemFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::u16string() : U16(buffer, length);
}

bool StartHidden(const std::u16string& application, const std::u16string& command_line,
                 const std::u16string& working_directory) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    std::u16string writable = command_line;  // CreateProcessW may write into it
    if (!::CreateProcessW(W(application), W(writable.data()), nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                          nullptr, W(working_directory), &startup, &process)) {
        return false;
    }
    KernelHandle thread(process.hThread);
    KernelHandle started(process.hProcess);
    return true;
}

KernelHandle ProcessOfWindow(HWND window) {
    DWORD id = 0;
    if (!window || !::GetWindowThreadProcessId(window, &id) || id == 0) {
        return {};
    }
    return KernelHandle(::OpenProcess(SYNCHRONIZE, FALSE, id));
}

bool WaitForProcessExit(const KernelHandle& process, unsigned long milliseconds) {
    return !process || ::WaitForSingleObject(process.Get(), milliseconds) == WAIT_OBJECT_0;
}

}  // namespace ui
