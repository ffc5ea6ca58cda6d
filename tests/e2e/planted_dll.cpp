// A DLL planted beside a program under a system DLL's name, as a download
// lands beside an installer. Loaded, it leaves a marker beside itself and
// ends the process at once, so that a program that loads it never runs.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(instance, path, MAX_PATH);
    std::wstring marker(path, length);
    marker.resize(marker.find_last_of(L'\\') + 1);
    marker += PLANTED_MARKER_NAME;
    HANDLE file = ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(file);
    }
    ::TerminateProcess(::GetCurrentProcess(), PLANTED_EXIT_CODE);
    return FALSE;
}
