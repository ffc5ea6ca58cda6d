#pragma once

#include <windows.h>

#include <string>

#include "program_process.h"

// One of our programs running for the length of a test: started (with
// arguments, in a folder) and waited for until its main window exists; at
// the end closed as a user closes it and waited for, ended by force only
// when it does not go.
class RunningProgram : public ProgramProcess {
public:
    // The built Sombrix.exe.
    RunningProgram(const std::wstring& arguments, const std::wstring& directory);
    // Another program (a copy of Sombrix, WinLister) and the class of its main window.
    RunningProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory,
                   const wchar_t* main_window_class = kSombrixMainWindowClass);
    ~RunningProgram();

    // Its main window (it may still be hidden), or null when none came.
    HWND MainWindow() const { return fMainWindow; }
    // Asks the main window to close, as its close box would.
    void PostClose() const;
    // Asks it to close and waits for the process to end; true when it did.
    bool Close(DWORD milliseconds = 10000);

private:
    HWND fMainWindow = nullptr;
};
