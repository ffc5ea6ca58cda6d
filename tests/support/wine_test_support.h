#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Helpers for tests that look at windows from outside, as a user would.
namespace testsupport {

// CreateProcessW, tried again when Wine fails it for a moment (its internal
// error, seen with every core busy: a socket of the wineserver's not ready).
// The error of the last try in `error` when it fails.
bool StartProcess(const std::wstring& exe, std::wstring command, const wchar_t* directory, PROCESS_INFORMATION& started,
                  DWORD& error);

// The same with the user's normal rights: the filtered token that the system
// links to this process's elevated one (Wine starts every process elevated
// and, unlike Windows, lets any process start one with that token).
bool StartProcessWithUserRights(const std::wstring& exe, std::wstring command, const wchar_t* directory,
                                PROCESS_INFORMATION& started, DWORD& error);
// Whether the process runs elevated, as its token says; nothing when it cannot be read.
std::optional<bool> ProcessElevated(DWORD process_id);

// A wide string as the library's UTF-16 text (wchar_t is UTF-16 here).
inline std::u16string U(const std::wstring& text) {
    return {text.begin(), text.end()};
}

// Polls until done() or the timeout; true when done() held.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Makes window the foreground window and waits until the system says it is
// (Wine hands the activation over late on a busy machine, and a window that
// another thread shows meanwhile can take it back): asked again until then.
bool BringToFront(HWND window, std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Top-level windows of a process, optionally only of one class.
std::vector<HWND> TopLevelWindowsOf(DWORD process_id, const wchar_t* class_name = nullptr);

// The texts of a window's static controls (a message box's message among them).
std::vector<std::wstring> StaticTextsOf(HWND window);
std::wstring WindowText(HWND window);
std::wstring ClassOf(HWND window);
// The first descendant of parent of this class (and text, when one is given), or null.
HWND FindDescendant(HWND parent, const wchar_t* class_name, const std::wstring& text = {});

// Whether the shell holds a notification-area icon (window, id): the shell
// accepts a modification only for icons it has.
bool TrayIconPresent(HWND window, UINT id);

// A fresh empty directory under the temporary folder.
std::wstring MakeTempDirectory(const wchar_t* prefix);

// A Unix path (as the build knows it) as a Windows path on Wine's Z: drive.
std::wstring WindowsPathFromUnixPath(const char* unix_path);

// Plants a link at the Windows path link that leads to target, as a program
// of the user would plant a junction: Wine shows a symbolic link of its
// prefix as one (a folder's is marked a reparse point, a file's is not), and
// its CreateSymbolicLinkW makes nothing. True once the link is there.
bool PlantLink(const std::wstring& link, const std::wstring& target);

// What the screen shows in rect (after composition), top row first, 0x00RRGGBB.
std::vector<std::uint32_t> CaptureScreen(const RECT& rect);

// Runs the thread's message loop for a while (timers, paints).
void PumpMessages(std::chrono::milliseconds duration);

std::vector<unsigned char> ReadFileBytes(const std::wstring& path);
bool WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);

// The tests' web server on 127.0.0.1 (see http_server.py for the paths that
// misbehave on purpose): the URL of a path, a file it serves from its
// folder, and the requests it has had ("GET /path" lines).
std::wstring HttpURL(const std::wstring& path);
bool WriteHttpFile(const std::wstring& path, const std::vector<unsigned char>& bytes);
std::vector<std::wstring> HttpRequestLog();
void ClearHttpRequestLog();
// Makes the server drop every connection at once (down) or answer again.
void SetHttpServerDown(bool down);
// Signs a file the server serves, as the release script does, into the file
// ".sig" beside it: with the test-only key "release", "next-release" or
// "stranger" (tests/keys). False when the server could not.
bool SignHttpFile(const std::wstring& path, const std::wstring& key = L"release");
// From now on the server reads requests for path and never answers them
// (until ClearHttpRequestLog).
void SilenceHttpPath(const std::wstring& path);
// From now on requests for path wait, unanswered, until ReleaseHttpPath
// (or ClearHttpRequestLog): the client is caught in the middle of asking.
void HoldHttpPath(const std::wstring& path);
// Lets the held requests for path go on, answered as usual.
void ReleaseHttpPath(const std::wstring& path);
// Removes a file from the server's folder; true when it is not there after.
bool DeleteHttpFile(const std::wstring& path);
// The server as at its start: no requests logged, no path silenced, up, and
// its folder as the build made it. Every test process starts with it.
bool ResetHttpServer();

// How wide a control's text is in the control's own font, and how wide the
// control's client area is: a text wider than its control shows clipped.
int TextWidthOf(HWND control);
int ClientWidthOf(HWND control);
bool FileExists(const std::wstring& path);

// How file_holder.exe shares the files it holds with everyone else.
enum class HoldMode {
    Read,  // others may read them, but not write, rename or delete them (a virus scanner)
    None,  // others cannot even open them (a sync client)
};
// What the holder does with a path that does not exist yet, or is still open
// for writing: fail at once, or try again for up to a minute (the update may
// take a while to make it on a busy machine).
enum class WhenMissing { Fail, WaitForIt };
inline constexpr std::chrono::milliseconds kHoldForever = std::chrono::milliseconds::max();

struct FileHolderStatus;

// Files (or folders) held open by another process, file_holder.exe, for a
// while or until Release(); the holder also lets go when this process ends.
class HeldFiles {
public:
    // Starts the holder. With WhenMissing::Fail it returns once the holder
    // holds every path or has given up (see Holding()); with WaitForIt at
    // once, so that the test can go on to make the files (WaitUntilHolding()).
    HeldFiles(const std::vector<std::wstring>& paths, HoldMode mode, std::chrono::milliseconds duration = kHoldForever,
              WhenMissing missing = WhenMissing::Fail);
    ~HeldFiles();  // Release()
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;

    // Whether every path is held right now.
    bool Holding() const;
    bool WaitUntilHolding(std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
    // Waits until a try to open a path that is not held yet fails, a try
    // that began after this call: the proof that the holder could not take
    // the file at this moment. False when it holds, has ended, or tried
    // nothing in time.
    bool WaitForAFailedTry(std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
    // Ends the holder at once; the files are free when it returns. The first
    // call says whether every path was still held up to then: a hold for
    // good that lasted as long as the test needed it.
    bool Release();
    // Waits for a timed hold to run out; true when the holder ended by itself
    // having held every path for the whole time.
    bool WaitForEnd(std::chrono::milliseconds timeout) const;
    // The holder's exit code once it has ended (file_holder_status.h);
    // nothing while it runs or when it could not be started.
    std::optional<DWORD> ExitCode() const;
    // What the holder did, for a failure message: holding, still trying to
    // open which path and with which error, gave up, held to the end.
    std::string Account() const;

private:
    std::vector<std::wstring> fPaths;
    HANDLE fProcess = nullptr;
    HANDLE fReady = nullptr;
    HANDLE fStatusMapping = nullptr;
    const FileHolderStatus* fStatus = nullptr;
    bool fReleased = false;
    bool fHeldUntilReleased = false;
    std::string fStartError;  // why the holder is not running, when it never started
};

// The program folder of the readonly_folder fixture as a Windows path
// (".../Program Files (x86)/Kestrane/Sombrix", holding a copy of Sombrix.exe)
// when it refuses a new file; empty otherwise, with the reason in why_not:
// the fixture did not run, or it could not mount the folder read-only here.
std::wstring ReadOnlyProgramFolder(std::string* why_not = nullptr);

}  // namespace testsupport
