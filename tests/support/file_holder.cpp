// Holds files open from another process, as a virus scanner or a sync client
// does, so that tests can show what the update does when it cannot write,
// rename or delete them:
//
//   file_holder.exe [--ready EVENT] [--status MAPPING] [--owner PID] [--wait] <milliseconds|forever> <read|none> <path>...
//
//   read     GENERIC_READ, sharing read only: others may read, not write, rename or delete
//   none     sharing nothing: others cannot even open the file
//   --ready  signals the named event once every path is held (created if the test has not)
//   --status the test's shared FileHolderStatus: the path being opened, failed tries, the last error
//   --owner  ends the hold early when that process ends, so a test that dies leaves nothing held
//   --wait   a path that does not exist or cannot be opened yet is tried again for up to a minute
//            (the test starts the holder before the update writes the file)
//
// Exit codes: see file_holder_status.h.
// Its signal is an event, not a marker file: a file would change the folders
// that the tests compare.
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "file_holder_status.h"

using namespace testsupport;

namespace {

constexpr ULONGLONG kWaitForFilesMs = 60000;

struct Arguments {
    std::wstring ready_event;
    std::wstring status;
    DWORD owner = 0;
    bool wait = false;
    DWORD milliseconds = INFINITE;
    DWORD share = FILE_SHARE_READ;
    std::vector<std::wstring> paths;
};

bool ParseMilliseconds(const wchar_t* text, DWORD& out) {
    if (std::wcscmp(text, L"forever") == 0) {
        out = INFINITE;
        return true;
    }
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text, &end, 10);
    if (end == text || *end != L'\0' || value >= INFINITE) {
        return false;
    }
    out = static_cast<DWORD>(value);
    return true;
}

bool Parse(int argc, wchar_t** argv, Arguments& out) {
    int i = 1;
    for (; i < argc && std::wcsncmp(argv[i], L"--", 2) == 0; ++i) {
        const std::wstring option = argv[i];
        if (option == L"--wait") {
            out.wait = true;
        } else if (option == L"--ready" && i + 1 < argc) {
            out.ready_event = argv[++i];
        } else if (option == L"--status" && i + 1 < argc) {
            out.status = argv[++i];
        } else if (option == L"--owner" && i + 1 < argc) {
            out.owner = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
        } else {
            return false;
        }
    }
    if (argc - i < 3 || !ParseMilliseconds(argv[i], out.milliseconds)) {
        return false;
    }
    const std::wstring mode = argv[i + 1];
    if (mode == L"read") {
        out.share = FILE_SHARE_READ;
    } else if (mode == L"none") {
        out.share = 0;
    } else {
        return false;
    }
    out.paths.assign(argv + i + 2, argv + argc);
    return true;
}

// Errors that a file on its way into place gives: not there yet, still open
// for writing by the one who makes it, or pending deletion.
bool MayStillAppear(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Arguments arguments;
    if (!Parse(__argc, __wargv, arguments)) {
        return kHolderBadCommandLine;
    }
    HANDLE owner = arguments.owner ? ::OpenProcess(SYNCHRONIZE, FALSE, arguments.owner) : nullptr;
    if (arguments.owner && !owner) {
        return kHolderBadCommandLine;  // the owner has already gone: nobody would ever release the files
    }
    FileHolderStatus ignored{};
    FileHolderStatus* status = &ignored;
    if (!arguments.status.empty()) {
        HANDLE mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, arguments.status.c_str());
        void* view = mapping ? ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(FileHolderStatus)) : nullptr;
        if (!view) {
            return kHolderBadCommandLine;
        }
        status = static_cast<FileHolderStatus*>(view);  // mapped for the holder's whole life
    }
    const ULONGLONG deadline = ::GetTickCount64() + kWaitForFilesMs;
    std::vector<HANDLE> held;
    for (const auto& path : arguments.paths) {
        ::InterlockedExchange(&status->PathIndex, static_cast<LONG>(held.size()));
        for (;;) {
            // Backup semantics: a folder can be held as well as a file.
            HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, arguments.share, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                held.push_back(file);
                break;
            }
            const DWORD error = ::GetLastError();
            ::InterlockedExchange(&status->LastError, static_cast<LONG>(error));
            ::InterlockedIncrement(&status->FailedTries);
            if (!arguments.wait || !MayStillAppear(error) || ::GetTickCount64() > deadline) {
                return kHolderGaveUp;
            }
            // Soon again: a file that the update makes can be renamed away
            // again a moment later.
            ::Sleep(1);
        }
    }
    if (!arguments.ready_event.empty()) {
        HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, arguments.ready_event.c_str());
        if (!ready || !::SetEvent(ready)) {
            return kHolderCannotSignal;
        }
        ::CloseHandle(ready);
    }
    if (owner) {
        ::WaitForSingleObject(owner, arguments.milliseconds);
    } else {
        ::Sleep(arguments.milliseconds);
    }
    for (HANDLE file : held) {
        ::CloseHandle(file);
    }
    return kHolderHeldForTheWholeTime;
}
