// Wine's notepad, a program other than the tests' own, for tests whose
// windows must belong to another executable.
#pragma once

#include <windows.h>

class Notepad {
public:
    // Started as on a first start, at its default place.
    Notepad();
    // Closed as a user closes it; ended by force only when it does not go.
    ~Notepad();
    Notepad(const Notepad&) = delete;
    Notepad& operator=(const Notepad&) = delete;

    // Waits for its window to exist and moves it there at once; null when none came.
    HWND WaitAndMove(const RECT& r);

private:
    HANDLE fProcess = nullptr;
    DWORD fId = 0;
    HWND fWindow = nullptr;
};
