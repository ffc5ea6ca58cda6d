#pragma once

#include <windows.h>

#include <string>
#include <vector>

inline constexpr wchar_t kSombrixMainWindowClass[] = L"TFormMain_Sombrix";
inline constexpr wchar_t kWinListerMainWindowClass[] = L"TFormMain";

// One of our programs started by a test (Sombrix.exe unless another is
// named), with the windows it shows.
class ProgramProcess {
public:
    // The built Sombrix.exe, or another program (a copy of Sombrix, WinLister).
    ProgramProcess(const std::wstring& arguments, const std::wstring& directory);
    ProgramProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory);
    ~ProgramProcess();  // ends the process if the test left it running
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return fProcess != nullptr; }
    DWORD Id() const { return fId; }

    // Waits for its main window (Sombrix's is created hidden) and returns it.
    HWND WaitForMainWindow(const wchar_t* class_name = kSombrixMainWindowClass);
    HWND TrayWindow() const;
    bool TrayIconShown() const;
    // A visible message box of this process, or null after the wait.
    HWND WaitForMessageBox() { return WaitForShownWindow(L"#32770"); }
    // A visible popup menu of this process, or null after the wait.
    HWND WaitForPopupMenu() { return WaitForShownWindow(L"#32768"); }
    // A visible top-level window of this class, or null after the wait.
    HWND WaitForShownWindow(const wchar_t* class_name);
    bool WaitForExit(DWORD milliseconds = 10000);
    DWORD ExitCode() const;

private:
    HANDLE fProcess = nullptr;
    DWORD fId = 0;
};

// The built programs as Windows paths.
std::wstring BuiltSombrixExe();
std::wstring BuiltWinListerExe();

// Presses a message box's OK button as the user would.
void PressOk(HWND box);

// Whether the thread of a window (of another process) answers a message sent
// now: it is back in its message loop, done with whatever it was handling
// when the message was sent.
bool AnswersMessages(HWND window);
