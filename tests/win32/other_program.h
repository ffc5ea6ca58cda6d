// Another program for the tests to act on: desktop_keeper.exe started with
// arguments that ask it for a window, ended when the object goes.
#pragma once

#include <windows.h>

#include <string>

class OtherProgram {
public:
    explicit OtherProgram(const std::wstring& arguments);
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Started() const { return fProcess.hProcess != nullptr; }
    DWORD Id() const { return fProcess.dwProcessId; }
    // Its shown window, waited for; null when none came.
    HWND Window();

private:
    PROCESS_INFORMATION fProcess{};
    HWND fWindow = nullptr;
};
