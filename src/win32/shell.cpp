#include "win32/shell.h"

#include <shellapi.h>

#include "win32/file_writer.h"
#include "win32/wide.h"

namespace ui {

bool LaunchThroughShell(HWND owner, const LaunchRequest& request) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = request.Verb.empty() ? nullptr : W(request.Verb);
    info.lpFile = W(request.File);
    info.lpParameters = W(request.Parameters);
    info.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExW(&info) != FALSE;
}

void OpenWithShell(HWND owner, std::u16string_view target) {
    const std::u16string text(target);
    ::ShellExecuteW(owner, L"OPEN", W(text), L"", L"", SW_SHOWNORMAL);
}

bool DeleteFileIfExists(std::u16string_view path) {
    const std::u16string file(path);
    return FileExists(file) && ::DeleteFileW(W(file)) != FALSE;
}

}  // namespace ui
