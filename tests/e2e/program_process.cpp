#include "program_process.h"

#include <tlhelp32.h>

#include <chrono>
#include <cstdio>

#include "win32/tray_icon.h"
#include "wine_test_support.h"

std::wstring BuiltSombrixExe() { return testsupport::WindowsPathFromUnixPath(SOMBRIX_EXE_UNIX_PATH); }

std::wstring BuiltWinListerExe() { return testsupport::WindowsPathFromUnixPath(WINLISTER_EXE_UNIX_PATH); }

ProgramProcess::ProgramProcess(const std::wstring& arguments, const std::wstring& directory)
    : ProgramProcess(BuiltSombrixExe(), arguments, directory) {}

ProgramProcess::ProgramProcess(const std::wstring& arguments, const std::wstring& directory, StartRights rights)
    : ProgramProcess(BuiltSombrixExe(), arguments, directory, rights) {}

ProgramProcess::ProgramProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory,
                               StartRights rights) {
    std::wstring command = L"\"" + exe + L"\"";
    if (!arguments.empty()) {
        command += L" " + arguments;
    }
    PROCESS_INFORMATION pi{};
    DWORD error = 0;
    const bool started = rights == StartRights::UserNormal
                             ? testsupport::StartProcessWithUserRights(exe, command, directory.c_str(), pi, error)
                             : testsupport::StartProcess(exe, command, directory.c_str(), pi, error);
    if (started) {
        ::CloseHandle(pi.hThread);
        fProcess = pi.hProcess;
        fId = pi.dwProcessId;
    } else {
        fwprintf(stderr, L"cannot start %ls: error %lu\n", command.c_str(), error);
    }
}

ProgramProcess::~ProgramProcess() {
    if (fProcess) {
        // A wait of 0 ms only asks whether it still runs. TerminateProcess returns before the
        // process is gone, hence the second wait.
        if (::WaitForSingleObject(fProcess, 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(fProcess, 1);
            ::WaitForSingleObject(fProcess, 5000);
        }
        ::CloseHandle(fProcess);
    }
}

HWND ProgramProcess::WaitForMainWindow(const wchar_t* class_name) {
    HWND found = nullptr;
    testsupport::WaitUntil([&] {
        const auto windows = testsupport::TopLevelWindowsOf(fId, class_name);
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
    });
    return found;
}

HWND ProgramProcess::TrayWindow() const {
    const auto windows = testsupport::TopLevelWindowsOf(fId, ui::TrayIcon::kWindowClass);
    return windows.empty() ? nullptr : windows.front();
}

bool ProgramProcess::TrayIconShown() const {
    HWND tray = TrayWindow();
    return tray && testsupport::TrayIconPresent(tray, ui::TrayIcon::kIconId);
}

HWND ProgramProcess::WaitForShownWindow(const wchar_t* class_name) {
    HWND found = nullptr;
    testsupport::WaitUntil([&] {
        // With several visible windows the last one listed wins; hidden ones are passed over,
        // unlike in WaitForMainWindow.
        for (HWND w : testsupport::TopLevelWindowsOf(fId, class_name)) {
            if (::IsWindowVisible(w)) {
                found = w;
            }
        }
        return found != nullptr;
    });
    return found;
}

bool ProgramProcess::WaitForExit(DWORD milliseconds) {
    return fProcess && ::WaitForSingleObject(fProcess, milliseconds) == WAIT_OBJECT_0;
}

DWORD ProgramProcess::ExitCode() const {
    // Stays STILL_ACTIVE (259) while the process runs, so the code means something only after
    // WaitForExit has returned true.
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(fProcess, &code);
    return code;
}

void PressOk(HWND box) {
    HWND ok = ::GetDlgItem(box, IDOK);
    if (ok) {
        ::SendMessageW(ok, BM_CLICK, 0, 0);
    } else {
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
}

bool AnswersMessages(HWND window) {
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 30000, &ignored) != 0;
}

ThreadWatch::ThreadWatch(DWORD process_id) : fProcessId(process_id), fThread([this] { Watch(); }) {}

ThreadWatch::~ThreadWatch() {
    fStop = true;
    fThread.join();
}

bool ThreadWatch::StartsInTheProgram(DWORD thread) {
    if (fImageEnd == 0) {
        // The program's image: the first module of its process.
        HANDLE modules = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, fProcessId);
        MODULEENTRY32W module{};
        module.dwSize = sizeof module;
        if (modules != INVALID_HANDLE_VALUE && ::Module32FirstW(modules, &module)) {
            fImageStart = reinterpret_cast<std::uintptr_t>(module.modBaseAddr);
            fImageEnd = fImageStart + module.modBaseSize;
        }
        if (modules != INVALID_HANDLE_VALUE) {
            ::CloseHandle(modules);
        }
    }
    using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    static const auto query = reinterpret_cast<QueryThread>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
    constexpr int kThreadQuerySetWin32StartAddress = 9;
    void* start = nullptr;
    HANDLE handle = ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread);
    if (handle) {
        if (!query || query(handle, kThreadQuerySetWin32StartAddress, &start, sizeof start, nullptr) != 0) {
            start = nullptr;
        }
        ::CloseHandle(handle);
    }
    const auto at = reinterpret_cast<std::uintptr_t>(start);
    return at >= fImageStart && at < fImageEnd;
}

void ThreadWatch::Watch() {
    while (!fStop) {
        std::set<DWORD> now;
        HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
            if (entry.th32OwnerProcessID == fProcessId) {
                now.insert(entry.th32ThreadID);
            }
        }
        ::CloseHandle(snapshot);
        std::set<DWORD> born;
        for (DWORD thread : now) {
            if (fAlive.count(thread) == 0 && StartsInTheProgram(thread)) {
                born.insert(thread);
            }
        }
        {
            const std::lock_guard lock(fLock);
            for (DWORD thread : fWorkers) {
                fWorkerEnded = fWorkerEnded || now.count(thread) == 0;
            }
            fWorkers.insert(born.begin(), born.end());
        }
        fAlive = now;
        ::Sleep(1);
    }
}

bool ThreadWatch::WaitForAWorker() {
    return testsupport::WaitUntil(
        [&] {
            const std::lock_guard lock(fLock);
            return !fWorkers.empty();
        },
        std::chrono::seconds(30));
}

bool ThreadWatch::WaitForAWorkerToEnd() {
    return testsupport::WaitUntil(
        [&] {
            const std::lock_guard lock(fLock);
            return fWorkerEnded;
        },
        std::chrono::seconds(30));
}
