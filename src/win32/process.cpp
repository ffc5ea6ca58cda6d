/*
 * Starts hidden console programs and lets the caller follow processes through handles. StartHidden
 * builds an environment block when a variable is to be added, creates the process and returns its
 * handle, which ExitCodeOf can poll and WaitForProcessExit can wait on. ProcessOfWindow gets such
 * a handle for waiting from a window instead.
 */
#include "win32/process.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

std::u16string SystemFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
    // On success the length leaves out the null; when the buffer is too small it is the size
    // needed, so MAX_PATH or more means nothing usable was written.
    return length == 0 || length >= MAX_PATH ? std::u16string() : U16(buffer, length);
}

namespace {
// The caller's environment block with one variable set (replacing any of the
// same name), sorted as the system keeps it; empty for the caller's own.
std::u16string EnvironmentWith(const EnvironmentAddition& addition) {
    if (addition.Value.empty()) {
        return {};
    }
    std::vector<std::u16string> entries;
    if (wchar_t* block = ::GetEnvironmentStringsW()) {
        // The block is a run of null-terminated strings closed by an empty one, where the loop
        // stops.
        for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
            const std::u16string text = U16(entry);
            // Searching from index 1 skips a leading "=": in "=C:=C:\" the match is at 3 and the
            // name is "=C:".
            const std::size_t equals = text.find(u'=', 1);  // "=C:=C:\" names start with "="
            const std::u16string name = text.substr(0, equals);
            // TRUE ignores case, as Windows does for variable names, so adding "PATH" replaces an
            // existing "Path".
            if (::CompareStringOrdinal(W(name), static_cast<int>(name.size()), W(addition.Name),
                                       static_cast<int>(addition.Name.size()), TRUE) != CSTR_EQUAL) {
                entries.push_back(text);
            }
        }
        ::FreeEnvironmentStringsW(block);
    }
    entries.push_back(addition.Name + u"=" + addition.Value);
    std::sort(entries.begin(), entries.end(), [](const std::u16string& a, const std::u16string& b) {
        return ::CompareStringOrdinal(W(a), static_cast<int>(a.size()), W(b), static_cast<int>(b.size()), TRUE) ==
               CSTR_LESS_THAN;
    });
    std::u16string block;
    for (const std::u16string& entry : entries) {
        block += entry;
        block += u'\0';
    }
    // This second null ends the block: "A=1" and "B=2" become A=1, null, B=2, null, null.
    block += u'\0';
    return block;
}
}  // namespace

KernelHandle StartHidden(const std::u16string& application, const std::u16string& command_line,
                         const std::u16string& working_directory, const EnvironmentAddition& addition) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    std::u16string writable = command_line;  // CreateProcessW may write into it
    std::u16string environment = EnvironmentWith(addition);
    // A null environment makes the child inherit the caller's. FALSE keeps the caller's
    // inheritable handles out of it.
    if (!::CreateProcessW(W(application), W(writable.data()), nullptr, nullptr, FALSE,
                          CREATE_DEFAULT_ERROR_MODE | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                          environment.empty() ? nullptr : environment.data(), W(working_directory), &startup,
                          &process)) {
        // Read first, before another call can overwrite it.
        const unsigned long error = ::GetLastError();
        TraceError(u"CreateProcessW " + application, error);
        return {};
    }
    // Held only so that the thread handle is closed on return; the thread itself runs on.
    KernelHandle thread(process.hThread);
    return KernelHandle(process.hProcess);
}

std::optional<unsigned long> ExitCodeOf(const KernelHandle& process) {
    DWORD code = 0;
    // The zero wait settles whether the process has ended. GetExitCodeProcess alone reports 259
    // for a running process, which a finished one could also have returned.
    if (!process || ::WaitForSingleObject(process.Get(), 0) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process.Get(), &code)) {
        return std::nullopt;
    }
    return code;
}

KernelHandle ProcessOfWindow(HWND window) {
    DWORD id = 0;
    if (!window || !::GetWindowThreadProcessId(window, &id) || id == 0) {
        return {};
    }
    // SYNCHRONIZE is enough for WaitForProcessExit but does not grant reading the exit code.
    return KernelHandle(::OpenProcess(SYNCHRONIZE, FALSE, id));
}

bool WaitForProcessExit(const KernelHandle& process, unsigned long milliseconds) {
    // A timeout and a failed wait both give false.
    return !process || ::WaitForSingleObject(process.Get(), milliseconds) == WAIT_OBJECT_0;
}

}  // namespace ui
