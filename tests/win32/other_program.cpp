/*
 * Starts the program, finds its visible window by process id and remembers it for later calls,
 * then ends the process and waits for it to be gone. If the start fails, the process data stays
 * zero and the other methods do nothing.
 */
#include "other_program.h"

#include "wine_test_support.h"

OtherProgram::OtherProgram(const std::wstring& arguments) {
    std::wstring command = L"\"" + testsupport::WindowsPathFromUnixPath(WINDOW_PROGRAM_UNIX_PATH) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &fProcess)) {
        fProcess = {};
    }
}

OtherProgram::~OtherProgram() {
    if (Started()) {
        ::TerminateProcess(fProcess.hProcess, 0);
        ::WaitForSingleObject(fProcess.hProcess, 5000);
        ::CloseHandle(fProcess.hThread);
        ::CloseHandle(fProcess.hProcess);
    }
}

HWND OtherProgram::Window() {
    if (!fWindow && Started()) {
        testsupport::WaitUntil([&] {
            for (HWND w : testsupport::TopLevelWindowsOf(fProcess.dwProcessId)) {
                if (::IsWindowVisible(w)) {
                    fWindow = w;
                }
            }
            return fWindow != nullptr;
        });
    }
    return fWindow;
}
