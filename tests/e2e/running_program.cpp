#include "running_program.h"

#include <chrono>

#include "wine_test_support.h"

RunningProgram::RunningProgram(const std::wstring& arguments, const std::wstring& directory)
    : RunningProgram(BuiltSombrixExe(), arguments, directory) {}

RunningProgram::RunningProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& directory,
                               const wchar_t* main_window_class)
    : ProgramProcess(exe, arguments, directory) {
    if (Started()) {
        fMainWindow = WaitForMainWindow(main_window_class);
    }
}

RunningProgram::~RunningProgram() {
    // A test that stopped half-way may leave it running: it is closed the
    // ordinary way, so it takes its tray icon and windows with it.
    if (Started() && !WaitForExit(0)) {
        Close();
    }
}

void RunningProgram::PostClose() const {
    if (fMainWindow) {
        ::PostMessageW(fMainWindow, WM_CLOSE, 0, 0);
    }
}

bool RunningProgram::Close(DWORD milliseconds) {
    PostClose();
    // The test's own windows keep answering while the program closes.
    return testsupport::WaitUntil([&] { return WaitForExit(0); }, std::chrono::milliseconds(milliseconds));
}
