// Stands in for the program in the tests of the update's swap: when started,
// it writes its command line to a file named after itself with ".started"
// added, so the test knows which file was started and with what.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t self[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    if (length == 0) {
        return 1;
    }
    const std::wstring marker = std::wstring(self, length) + L".started";
    HANDLE file = ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    const std::wstring line = ::GetCommandLineW();
    DWORD wrote = 0;
    ::WriteFile(file, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &wrote, nullptr);
    ::CloseHandle(file);
    return 0;
}
