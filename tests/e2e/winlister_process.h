// WinLister.exe started for a test, and read from outside as a user sees it:
// its windows, its list's rows and cells, the selection and the focus.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "running_program.h"
#include "win32/unique_handle.h"

class WinListerProcess {
public:
    explicit WinListerProcess(const std::wstring& directory);

    DWORD Id() const { return fId; }
    HWND Main() const;
    HWND List() const;
    // The first descendant of the main window of a window class.
    HWND Control(const wchar_t* class_name) const;
    HWND Overlay() const;
    HANDLE Process() const { return fProcess.Get(); }

    // A cell's text, asked through memory in WinLister's process (a list
    // view only answers for its own process's memory).
    std::wstring Cell(int row, int column) const;
    int RowCount() const;
    std::vector<std::wstring> Column(int column) const;
    // The first row showing this class name; -1 when none does.
    int RowOf(const std::wstring& class_name) const;
    RECT RowRect(int row) const;
    // The selected row; -1 when none is.
    int SelectedRow() const;
    // The window with the keyboard focus in WinLister.
    HWND Focus() const;
    // Its popup menu once it shows, or null after the wait.
    HWND WaitForPopupMenu() { return fRun.WaitForPopupMenu(); }

private:
    RunningProgram fRun;        // closed once the test is done with it
    ui::KernelHandle fProcess;  // for reading and writing its memory
    DWORD fId = 0;
};
