#include "remote_query.h"

RECT AskRect(HANDLE process, HWND control, UINT message, WPARAM wparam, RECT in) {
    auto* remote =
        static_cast<RECT*>(::VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!remote) {
        return {};
    }
    SIZE_T moved = 0;
    ::WriteProcessMemory(process, remote, &in, sizeof in, &moved);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(control, message, wparam, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000, &result);
    RECT out{};
    ::ReadProcessMemory(process, remote, &out, sizeof out, &moved);
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return out;
}
