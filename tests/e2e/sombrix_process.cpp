/*
 * Runs a program as a child process and observes it from outside, through its process handle, its
 * id and the classes of its windows. The constructor stores handle and id; the window searches go
 * by the id, the exit wait and exit code by the handle. A failed start leaves the handle null,
 * which Started() reports. The destructor ends whatever is still running.
 */
#include "sombrix_process.h"

#include <cstdio>

#include "win32/tray_icon.h"
#include "wine_test_support.h"

std::wstring BuiltSombrixExe() { return testsupport::WindowsPathFromUnixPath(SOMBRIX_EXE_UNIX_PATH); }

SombrixProcess::SombrixProcess(const std::wstring& arguments, const std::wstring& directory)
    : SombrixProcess(BuiltSombrixExe(), arguments, directory) {}

SombrixProcess::SombrixProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory) {
    // Quoted so that a path with spaces stays one argument; the string is a local copy because
    // CreateProcessW may write into the command line buffer.
    std::wstring command = L"\"" + exe + L"\"";
    if (!arguments.empty()) {
        command += L" " + arguments;
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, directory.c_str(), &si,
                         &pi)) {
        ::CloseHandle(pi.hThread);
        fProcess = pi.hProcess;
        fId = pi.dwProcessId;
    } else {
        fwprintf(stderr, L"cannot start %ls: error %lu\n", command.c_str(), ::GetLastError());
    }
}

SombrixProcess::~SombrixProcess() {
    if (fProcess) {
        // A zero wait only asks whether the process still runs. After a kill, up to 5 seconds are
        // allowed for it to be really gone.
        if (::WaitForSingleObject(fProcess, 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(fProcess, 1);
            ::WaitForSingleObject(fProcess, 5000);
        }
        ::CloseHandle(fProcess);
    }
}

HWND SombrixProcess::WaitForMainWindow() {
    HWND found = nullptr;
    testsupport::WaitUntil([&] {
        const auto windows = testsupport::TopLevelWindowsOf(fId, L"TFormMain_Sombrix");
        // A hidden window counts too; null means the wait ran out.
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
    });
    return found;
}

HWND SombrixProcess::TrayWindow() const {
    const auto windows = testsupport::TopLevelWindowsOf(fId, ui::TrayIcon::kWindowClass);
    return windows.empty() ? nullptr : windows.front();
}

bool SombrixProcess::TrayIconShown() const {
    HWND tray = TrayWindow();
    return tray && testsupport::TrayIconPresent(tray, ui::TrayIcon::kIconId);
}

HWND SombrixProcess::WaitForMessageBox() {
    HWND found = nullptr;
    testsupport::WaitUntil([&] {
        // #32770 is the system's dialog class, so any visible dialog of the process matches.
        for (HWND w : testsupport::TopLevelWindowsOf(fId, L"#32770")) {
            if (::IsWindowVisible(w)) {
                found = w;
            }
        }
        return found != nullptr;
    });
    return found;
}

bool SombrixProcess::WaitForExit(DWORD milliseconds) {
    return fProcess && ::WaitForSingleObject(fProcess, milliseconds) == WAIT_OBJECT_0;
}

DWORD SombrixProcess::ExitCode() const {
    // Stays STILL_ACTIVE (259) if the query fails, so call this after WaitForExit has succeeded.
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
