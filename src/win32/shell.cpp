/*
 * Hands programs and documents to the Windows shell and deletes files, tracing failures with the
 * name concerned. The functions share no state; callers learn of a failure through the returned
 * flag, except when opening a document.
 */
#include "win32/shell.h"

#include <shellapi.h>

#include "win32/file_writer.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

bool LaunchThroughShell(HWND owner, const LaunchRequest& request) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // NOASYNC makes the call finish its work before returning, which matters when the calling
    // thread ends or stops handling messages soon afterwards.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = request.Verb.empty() ? nullptr : W(request.Verb);
    info.lpFile = W(request.File);
    info.lpParameters = W(request.Parameters);
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) {
        // The restart after an update shows nothing else; a declined elevation is ERROR_CANCELLED.
        const unsigned long error = ::GetLastError();
        TraceError(u"ShellExecuteExW " + request.File, error);
        return false;
    }
    return true;
}

void OpenWithShell(HWND owner, std::u16string_view target) {
    const std::u16string text(target);
    // Anything above 32 is success; below, the old-style error code.
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(owner, L"OPEN", W(text), L"", L"", SW_SHOWNORMAL));
    if (result <= 32) {
        TraceError(u"ShellExecuteW " + text, static_cast<unsigned long>(result));
    }
}

bool DeleteFileIfExists(std::u16string_view path) {
    const std::u16string file(path);
    // A missing file is an ordinary case: it gives false without a trace.
    if (!FileExists(file)) {
        return false;
    }
    if (!::DeleteFileW(W(file))) {
        // Taken before the message is put together, since allocating the string could change the
        // last error.
        const unsigned long error = ::GetLastError();
        TraceError(u"DeleteFileW " + file, error);
        return false;
    }
    return true;
}

}  // namespace ui
