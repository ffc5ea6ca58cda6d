#include "wine_test_support.h"

#include <cstdio>

#include <shellapi.h>

#include "file_holder_status.h"

#include "win32/file_io.h"
#include "win32/http_client.h"
#include "win32/window_enum.h"

#include <algorithm>
#include <thread>

namespace testsupport {

// The condition is tested before the clock, so it is tried at least once even with a timeout of
// zero, and one that already holds returns without dispatching anything. The deadline is looked at
// only between rounds: a slow condition or message handler can make the wait longer than asked.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        // Keep our own windows responsive while we wait.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool BringToFront(HWND window, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    do {
        ::SetForegroundWindow(window);
        if (WaitUntil([&] { return ::GetForegroundWindow() == window; }, std::chrono::seconds(2))) {
            return true;
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

std::vector<HWND> TopLevelWindowsOf(DWORD process_id, const wchar_t* class_name) {
    std::vector<HWND> found;
    ui::ForEachTopLevelWindow([&](HWND hwnd) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        // A null class name takes windows of every class; otherwise the whole name must match,
        // including case.
        if (pid == process_id && (!class_name || ClassOf(hwnd) == class_name)) {
            found.push_back(hwnd);
        }
        return true;
    });
    return found;
}

std::wstring WindowText(HWND window) {
    // Longer texts are cut to 1023 characters. The zeroed buffer makes a failed call give an empty
    // text.
    wchar_t buffer[1024] = {};
    ::GetWindowTextW(window, buffer, 1024);
    return buffer;
}

std::wstring ClassOf(HWND window) {
    wchar_t buffer[256] = {};
    ::GetClassNameW(window, buffer, 256);
    return buffer;
}

HWND FindDescendant(HWND parent, const wchar_t* class_name, const std::wstring& text) {
    HWND found = nullptr;
    ui::ForEachChildWindow(parent, [&](HWND child) {
        // An empty text means that any text will do, so this cannot ask for a control without
        // text.
        if (ClassOf(child) == class_name && (text.empty() || WindowText(child) == text)) {
            found = child;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<std::wstring> StaticTextsOf(HWND window) {
    std::vector<std::wstring> texts;
    ui::ForEachChildWindow(window, [&](HWND child) {
        // Window class names ignore case, so "STATIC" and "Static" are the same class.
        if (_wcsicmp(ClassOf(child).c_str(), L"Static") == 0) {
            texts.push_back(WindowText(child));
        }
        return true;
    });
    return texts;
}

bool TrayIconPresent(HWND window, UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = id;
    // With no flags set, the modify request changes nothing, but it still fails when the tray has
    // no icon with this window and id. That makes it a query.
    data.uFlags = 0;
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

std::wstring MakeTempDirectory(const wchar_t* prefix) {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    // The process id and a number make up the name. CreateDirectoryW refuses a name that exists,
    // and the next number is then tried, so the caller gets a folder that was not there before.
    for (unsigned n = ::GetTickCount() % 100000;; ++n) {
        std::wstring dir = std::wstring(base) + prefix + std::to_wstring(::GetCurrentProcessId()) + L"_" +
                           std::to_wstring(n);
        if (::CreateDirectoryW(dir.c_str(), nullptr)) {
            return dir;
        }
    }
}

// Wine shows the Unix root as drive Z:, so "/tmp/a" becomes "Z:\tmp\a". Each byte becomes one
// character without UTF-8 decoding, so the path has to be ASCII.
std::wstring WindowsPathFromUnixPath(const char* unix_path) {
    std::wstring path = L"Z:";
    for (const char* p = unix_path; *p; ++p) {
        path += (*p == '/') ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
    }
    return path;
}

namespace {
// Wine's own export: where a Windows path lies on the Unix side.
std::string UnixPathOf(const std::wstring& path) {
    using UnixName = char*(__cdecl*)(const wchar_t*);
    const auto unix_name = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = unix_name ? unix_name(path.c_str()) : nullptr;
    if (!name) {
        return {};
    }
    std::string text(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return text;
}
}  // namespace

bool PlantLink(const std::wstring& link, const std::wstring& target) {
    const std::string unix_link = UnixPathOf(link);
    const std::string unix_target = UnixPathOf(target);
    if (unix_link.empty() || unix_target.empty()) {
        return false;
    }
    // Wine runs a Unix program given by its Z: path; it ends on its own, and
    // the link shows up a moment later.
    // Unix names are UTF-8 here; Wine turns the command line back into them.
    const auto wide = [](const std::string& utf8) {
        std::wstring text(utf8.size(), L'\0');
        text.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                              text.data(), static_cast<int>(text.size()))));
        return text;
    };
    std::wstring command = L"ln -s \"" + wide(unix_target) + L"\" \"" + wide(unix_link) + L"\"";
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &started)) {
        return false;
    }
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return WaitUntil([&] { return ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

// Returns the pixels row by row from the top: the one at x, y within the rectangle has the index y
// * width + x. Each is 0x00RRGGBB, the reverse order of a COLORREF: pure red is 0x00FF0000 here
// but 0x000000FF as RGB(255, 0, 0).
std::vector<std::uint32_t> CaptureScreen(const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    // The old bitmap is selected back after the copy because GetDIBits needs a bitmap that is not
    // selected into a device context.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ::SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    // The top byte has no defined meaning in this format; cleared, it cannot upset comparisons.
    for (auto& p : pixels) {
        p &= 0x00FFFFFF;
    }
    return pixels;
}

void PumpMessages(std::chrono::milliseconds duration) {
    // The condition never holds, so this always runs for the full duration and its false result
    // means nothing.
    WaitUntil([] { return false; }, duration);
}

std::vector<unsigned char> ReadFileBytes(const std::wstring& path) {
    // An unreadable file and an empty one look the same to the caller.
    return ui::ReadWholeFile(std::u16string(path.begin(), path.end())).value_or(std::vector<unsigned char>{});
}

bool WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    return ui::WriteWholeFile(std::u16string(path.begin(), path.end()), bytes) == 0;
}

std::wstring HttpURL(const std::wstring& path) {
    return L"http://127.0.0.1:" + std::to_wstring(SOMBRIX_TEST_HTTP_PORT) + path;
}

// The path starts with a slash and is appended to the server's root. The search for folders starts
// at index 3, behind "Z:\", so for "Z:\www\a\b.txt" it creates "Z:\www" and then "Z:\www\a". A
// folder that already exists just makes its call fail, which is ignored; the final write decides
// the result.
bool WriteHttpFile(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    std::wstring file = WindowsPathFromUnixPath(SOMBRIX_TEST_HTTP_ROOT_UNIX_PATH) + path;
    for (auto& c : file) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    // Every folder on the way.
    for (size_t slash = file.find(L'\\', 3); slash != std::wstring::npos; slash = file.find(L'\\', slash + 1)) {
        ::CreateDirectoryW(file.substr(0, slash).c_str(), nullptr);
    }
    return WriteFileBytes(file, bytes);
}

std::vector<std::wstring> HttpRequestLog() {
    ui::HttpClient client;
    const auto url = HttpURL(L"/__log");
    const auto body = client.GetBytes(std::u16string(url.begin(), url.end()), 1 << 20);
    std::vector<std::wstring> lines;
    std::wstring line;
    // A line counts only once its newline has come; text after the last newline is dropped. A
    // failed request gives an empty list, just like an empty log.
    for (unsigned char c : body.value_or(std::vector<std::uint8_t>{})) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    return lines;
}

namespace {
bool GetControlPath(const std::wstring& path) {
    ui::HttpClient client;
    const auto url = HttpURL(path);
    return client.GetBytes(std::u16string(url.begin(), url.end()), 1 << 20).has_value();
}

std::wstring HttpFilePath(const std::wstring& path) {
    std::wstring file = WindowsPathFromUnixPath(SOMBRIX_TEST_HTTP_ROOT_UNIX_PATH) + path;
    std::replace(file.begin(), file.end(), L'/', L'\\');
    return file;
}
}  // namespace

bool SignHttpFile(const std::wstring& path, const std::wstring& key) {
    // The path brings its own leading slash: key "k" and path "/a.zip" ask for "/__sign/k/a.zip".
    return GetControlPath(L"/__sign/" + key + path);
}

int TextWidthOf(HWND control) {
    const std::wstring text = WindowText(control);
    HDC dc = ::GetDC(control);
    // A new device context has the system font, so the control's own font must be selected for the
    // width to match what it draws. The text is measured as a single line.
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return size.cx;
}

int ClientWidthOf(HWND control) {
    RECT client{};
    ::GetClientRect(control, &client);
    return client.right - client.left;
}

void SilenceHttpPath(const std::wstring& path) {
    GetControlPath(L"/__silence" + path);
}

void HoldHttpPath(const std::wstring& path) {
    GetControlPath(L"/__hold" + path);
}

void ReleaseHttpPath(const std::wstring& path) {
    GetControlPath(L"/__release" + path);
}

bool DeleteHttpFile(const std::wstring& path) {
    const std::wstring file = HttpFilePath(path);
    ::DeleteFileW(file.c_str());
    // Judged by the outcome: a file that was never there counts as deleted, one that is still held
    // does not.
    return !FileExists(file);
}

void ClearHttpRequestLog() {
    GetControlPath(L"/__clear");
}

bool ResetHttpServer() {
    return GetControlPath(L"/__reset");
}

void SetHttpServerDown(bool down) {
    GetControlPath(down ? L"/__down" : L"/__up");
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// One argument of a command line as the C runtime splits it again: quoted,
// with the backslashes before the closing quote doubled ("C:\dir\").
std::wstring Quoted(const std::wstring& argument) {
    // Backslashes inside the argument stay as they are, since they are special only in front of a
    // quote. Quotes within it are not escaped; Windows file names cannot contain them.
    std::wstring quoted = L"\"" + argument;
    for (size_t i = argument.size(); i > 0 && argument[i - 1] == L'\\'; --i) {
        quoted += L'\\';
    }
    return quoted + L"\"";
}

std::string Utf8(const std::wstring& text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(std::max(size, 1)) - 1, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

bool StartProcess(const std::wstring& exe, std::wstring command, const wchar_t* directory, PROCESS_INFORMATION& started,
                  DWORD& error) {
    for (int attempt = 0;; ++attempt) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, directory, &startup,
                             &started)) {
            return true;
        }
        error = ::GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 2) {
            return false;
        }
        std::printf("Wine failed a start (error %lu); tried again\n", error);
        ::Sleep(200);
    }
}

bool StartProcessWithUserRights(const std::wstring& exe, std::wstring command, const wchar_t* directory,
                                PROCESS_INFORMATION& started, DWORD& error) {
    HANDLE own = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &own)) {
        error = ::GetLastError();
        return false;
    }
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    const BOOL has_linked = ::GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size);
    error = has_linked ? 0 : ::GetLastError();
    ::CloseHandle(own);
    if (!has_linked) {
        return false;
    }
    HANDLE primary = nullptr;
    const BOOL duplicated = ::DuplicateTokenEx(linked.LinkedToken, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation,
                                               TokenPrimary, &primary);
    error = duplicated ? 0 : ::GetLastError();
    ::CloseHandle(linked.LinkedToken);
    if (!duplicated) {
        return false;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    const BOOL ok = ::CreateProcessAsUserW(primary, exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                           directory, &startup, &started);
    error = ok ? 0 : ::GetLastError();
    ::CloseHandle(primary);
    return ok != FALSE;
}

std::optional<bool> ProcessElevated(DWORD process_id) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (!process) {
        return std::nullopt;
    }
    HANDLE token = nullptr;
    std::optional<bool> elevated;
    if (::OpenProcessToken(process, TOKEN_QUERY, &token)) {
        TOKEN_ELEVATION elevation{};
        DWORD size = 0;
        if (::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) {
            elevated = elevation.TokenIsElevated != 0;
        }
        ::CloseHandle(token);
    }
    ::CloseHandle(process);
    return elevated;
}

HeldFiles::HeldFiles(const std::vector<std::wstring>& paths, HoldMode mode, std::chrono::milliseconds duration,
                     WhenMissing missing)
    : fPaths(paths) {
    static unsigned counter = 0;
    const std::wstring name =
        L"sombrix_test_file_holder_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(++counter);
    fReady = ::CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    const std::wstring status_name = name + L"_status";
    fStatusMapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(FileHolderStatus),
                                          status_name.c_str());
    if (fStatusMapping) {
        // Zeroed by the system; read here, written by the holder.
        fStatus = static_cast<const FileHolderStatus*>(
            ::MapViewOfFile(fStatusMapping, FILE_MAP_READ, 0, 0, sizeof(FileHolderStatus)));
    }
    const std::wstring holder = WindowsPathFromUnixPath(FILE_HOLDER_UNIX_PATH);
    std::wstring command = Quoted(holder) + L" --ready " + name + L" --status " + status_name + L" --owner " +
                           std::to_wstring(::GetCurrentProcessId());
    if (missing == WhenMissing::WaitForIt) {
        command += L" --wait";
    }
    command += duration == kHoldForever ? std::wstring(L" forever") : L" " + std::to_wstring(duration.count());
    command += mode == HoldMode::Read ? L" read" : L" none";
    for (const auto& path : paths) {
        command += L" " + Quoted(path);
    }
    // Started in its own folder: a current directory inside a folder under
    // test would hold that folder as well.
    const std::wstring folder = holder.substr(0, holder.rfind(L'\\'));
    PROCESS_INFORMATION process{};
    if (!fReady || !fStatus) {
        fStartError = "its signal could not be made (error " + std::to_string(::GetLastError()) + ")";
    }
    DWORD error = 0;
    if (fReady && fStatus) {
        if (StartProcess(holder, command, folder.c_str(), process, error)) {
            ::CloseHandle(process.hThread);
            fProcess = process.hProcess;
        } else {
            fStartError = "CreateProcess failed with error " + std::to_string(error);
        }
    }
    if (missing == WhenMissing::Fail) {
        WaitUntilHolding();
    }
}

HeldFiles::~HeldFiles() {
    Release();
    if (fStatus) {
        ::UnmapViewOfFile(fStatus);
    }
    for (HANDLE handle : {fProcess, fReady, fStatusMapping}) {
        if (handle) {
            ::CloseHandle(handle);
        }
    }
}

bool HeldFiles::Holding() const {
    // Both checks are needed: the event stays signalled after the holder has ended, when the files
    // are free again.
    return fProcess && ::WaitForSingleObject(fReady, 0) == WAIT_OBJECT_0 &&
           ::WaitForSingleObject(fProcess, 0) == WAIT_TIMEOUT;
}

bool HeldFiles::WaitUntilHolding(std::chrono::milliseconds timeout) const {
    if (!fProcess) {
        return false;
    }
    // Whichever comes first: the signal, or the holder's end (it gave up).
    const HANDLE handles[] = {fReady, fProcess};
    ::WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(timeout.count()));
    // Asked afresh because the wait may have ended through the timeout or the holder's exit.
    return Holding();
}

bool HeldFiles::WaitForAFailedTry(std::chrono::milliseconds timeout) const {
    if (!fProcess) {
        return false;
    }
    // The try counted next may have begun before this call; the one after
    // it began after the count was taken.
    const LONG before = fStatus->FailedTries;
    const bool failed_again = WaitUntil(
        [&] {
            return fStatus->FailedTries - before >= 2 || Holding() ||
                   ::WaitForSingleObject(fProcess, 0) != WAIT_TIMEOUT;
        },
        timeout);
    return failed_again && fStatus->FailedTries - before >= 2 && !Holding() &&
           ::WaitForSingleObject(fProcess, 0) == WAIT_TIMEOUT;
}

bool HeldFiles::Release() {
    if (fProcess && ::WaitForSingleObject(fProcess, 0) == WAIT_TIMEOUT) {
        const bool holding = Holding();
        ::TerminateProcess(fProcess, kHolderReleased);
        // The handles are closed only once the process has ended.
        ::WaitForSingleObject(fProcess, 10000);
        if (!fReleased) {
            fHeldUntilReleased = holding;
        }
    }
    const bool first = !fReleased;
    fReleased = true;
    return first && fHeldUntilReleased;
}

bool HeldFiles::WaitForEnd(std::chrono::milliseconds timeout) const {
    return fProcess && ::WaitForSingleObject(fProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0 &&
           ExitCode() == kHolderHeldForTheWholeTime;
}

std::optional<DWORD> HeldFiles::ExitCode() const {
    DWORD code = 0;
    // STILL_ACTIVE is what Windows reports for a running process. It is 259, and the holder's own
    // codes go from 0 to 3, so the two cannot be confused.
    if (!fProcess || !::GetExitCodeProcess(fProcess, &code) || code == STILL_ACTIVE) {
        return std::nullopt;
    }
    return code;
}

std::string HeldFiles::Account() const {
    if (!fProcess) {
        return "the file holder could not be started: " + fStartError;
    }
    const LONG index = fStatus->PathIndex;
    const std::string path =
        index >= 0 && static_cast<size_t>(index) < fPaths.size() ? Utf8(fPaths[static_cast<size_t>(index)]) : "?";
    const std::string tries = std::to_string(fStatus->FailedTries) + " failed tries, the last with error " +
                              std::to_string(static_cast<DWORD>(fStatus->LastError));
    const auto code = ExitCode();
    if (!code) {
        return Holding() ? "holding every path" : "still trying to open " + path + " (" + tries + ")";
    }
    switch (*code) {
        case kHolderHeldForTheWholeTime:
            return "held every path for the whole time";
        case kHolderGaveUp:
            return "gave up on " + path + " (" + tries + ")";
        case kHolderReleased:
            return fHeldUntilReleased ? "held every path until it was released"
                                      : "released while it was still trying to open " + path + " (" + tries + ")";
        default:
            return "ended with exit code " + std::to_string(*code);
    }
}

// Returns the folder only if it exists and refuses a new file; otherwise the result is empty and
// why_not, if given, receives the reason. On success why_not is left untouched.
std::wstring ReadOnlyProgramFolder(std::string* why_not) {
    std::string reason;
    const std::wstring root = WindowsPathFromUnixPath(SOMBRIX_READONLY_FOLDER_UNIX_PATH);
    const std::wstring folder = root + L"\\Program Files (x86)\\Kestrane\\Sombrix";
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = "the readonly_folder fixture did not run: no folder " SOMBRIX_READONLY_FOLDER_UNIX_PATH
                 "/Program Files (x86)/Kestrane/Sombrix";
    } else {
        // The process id keeps test programs that run at the same time from meeting each other's
        // probe. If the probe can be created, closing its handle deletes it again.
        const std::wstring probe = folder + L"\\probe" + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
        HANDLE file =
            ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return folder;
        }
        ::CloseHandle(file);
        // The setup script says why it could not mount the folder read-only.
        const auto note = ReadFileBytes(root + L".why-writable");
        // The note lies beside the root folder, not in it: its name is the root's path with
        // ".why-writable" added.
        reason = "the read-only folder accepts new files here: " +
                 (note.empty() ? std::string("no reason was left") : std::string(note.begin(), note.end()));
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
            reason.pop_back();
        }
    }
    if (why_not) {
        *why_not = reason;
    }
    return {};
}

}  // namespace testsupport
