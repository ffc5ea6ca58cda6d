#pragma once

#include <windows.h>

#include <string>
#include <vector>

// One Sombrix.exe started by a test, with the windows it shows.
class SombrixProcess {
public:
    // The built Sombrix.exe, or another copy of it.
    SombrixProcess(const std::wstring& arguments, const std::wstring& directory);
    SombrixProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory);
    ~SombrixProcess();  // ends the process if the test left it running
    SombrixProcess(const SombrixProcess&) = delete;
    SombrixProcess& operator=(const SombrixProcess&) = delete;

    bool Started() const { return fProcess != nullptr; }
    DWORD Id() const { return fId; }

    // Waits for its main window (created hidden) and returns it.
    HWND WaitForMainWindow();
    HWND TrayWindow() const;
    bool TrayIconShown() const;
    // A visible message box of this process, or null after the wait.
    HWND WaitForMessageBox();
    bool WaitForExit(DWORD milliseconds = 10000);
    DWORD ExitCode() const;

private:
    HANDLE fProcess = nullptr;
    DWORD fId = 0;
};

// The built Sombrix.exe as a Windows path.
std::wstring BuiltSombrixExe();

// Presses a message box's OK button as the user would.
void PressOk(HWND box);
