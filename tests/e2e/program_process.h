#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

inline constexpr wchar_t kSombrixMainWindowClass[] = L"TFormMain_Sombrix";
inline constexpr wchar_t kWinListerMainWindowClass[] = L"TFormMain";

// The rights a program is started with: the test's own (elevated, as Wine
// starts every process) or the user's normal ones.
enum class StartRights { Test, UserNormal };

// One of our programs started by a test (Sombrix.exe unless another is
// named), with the windows it shows.
class ProgramProcess {
public:
    // The built Sombrix.exe, or another program (a copy of Sombrix, WinLister).
    ProgramProcess(const std::wstring& arguments, const std::wstring& directory);
    ProgramProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory,
                   StartRights rights = StartRights::Test);
    ProgramProcess(const std::wstring& arguments, const std::wstring& directory, StartRights rights);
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

// Watches the threads of a process from now on, from a thread of its own,
// so that a worker that comes and goes between two looks of a test is seen.
// Start it before the program's workers start (right after the process).
class ThreadWatch {
public:
    explicit ThreadWatch(DWORD process_id);
    ~ThreadWatch();
    ThreadWatch(const ThreadWatch&) = delete;
    ThreadWatch& operator=(const ThreadWatch&) = delete;

    // Waits until a thread that the program started itself has been seen.
    // A worker may come and go between two looks on a busy machine: hold it
    // (its request unanswered) until this returns.
    bool WaitForAWorker();
    // Waits until a thread that the program started itself (its start lies
    // in the program's own code, not the system's) has ended. The threads of
    // our programs that end on their own are workers, and a worker ends only
    // once its end has been handled on the window thread (its termination
    // runs there while it waits): what the program made of its work is done.
    bool WaitForAWorkerToEnd();

private:
    void Watch();
    bool StartsInTheProgram(DWORD thread);

    const DWORD fProcessId;
    std::uintptr_t fImageStart = 0;
    std::uintptr_t fImageEnd = 0;
    std::atomic<bool> fStop{false};
    mutable std::mutex fLock;
    std::set<DWORD> fAlive;    // seen at the last look
    std::set<DWORD> fWorkers;  // seen once, started in the program's code
    bool fWorkerEnded = false;
    std::thread fThread;
};
