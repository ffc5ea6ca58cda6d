#include "remote_query.h"

#include <vector>

LRESULT SendTo(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

std::wstring EditText(HWND edit) {
    const auto length = static_cast<std::size_t>(SendTo(edit, WM_GETTEXTLENGTH, 0, 0));
    std::vector<wchar_t> buffer(length + 1);
    SendTo(edit, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}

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
