#include "wine_test_support.h"

#include <shellapi.h>

#include "win32/file_io.h"
#include "win32/http_client.h"
#include "win32/window_enum.h"

#include <thread>

namespace testsupport {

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

std::vector<HWND> TopLevelWindowsOf(DWORD process_id, const wchar_t* class_name) {
    std::vector<HWND> found;
    ui::ForEachTopLevelWindow([&](HWND hwnd) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hwnd, &pid);
        if (pid == process_id && (!class_name || ClassOf(hwnd) == class_name)) {
            found.push_back(hwnd);
        }
        return true;
    });
    return found;
}

std::wstring WindowText(HWND window) {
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
    data.uFlags = 0;
    return ::Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

std::wstring MakeTempDirectory(const wchar_t* prefix) {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    for (unsigned n = ::GetTickCount() % 100000;; ++n) {
        std::wstring dir = std::wstring(base) + prefix + std::to_wstring(::GetCurrentProcessId()) + L"_" +
                           std::to_wstring(n);
        if (::CreateDirectoryW(dir.c_str(), nullptr)) {
            return dir;
        }
    }
}

std::wstring WindowsPathFromUnixPath(const char* unix_path) {
    std::wstring path = L"Z:";
    for (const char* p = unix_path; *p; ++p) {
        path += (*p == '/') ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*p));
    }
    return path;
}

std::vector<std::uint32_t> CaptureScreen(const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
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
    for (auto& p : pixels) {
        p &= 0x00FFFFFF;
    }
    return pixels;
}

void PumpMessages(std::chrono::milliseconds duration) {
    WaitUntil([] { return false; }, duration);
}

std::vector<unsigned char> ReadFileBytes(const std::wstring& path) {
    return ui::ReadWholeFile(std::u16string(path.begin(), path.end())).value_or(std::vector<unsigned char>{});
}

bool WriteFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    return ui::WriteWholeFile(std::u16string(path.begin(), path.end()), bytes) == 0;
}

std::wstring HttpURL(const std::wstring& path) {
    return L"http://127.0.0.1:" + std::to_wstring(SOMBRIX_TEST_HTTP_PORT) + path;
}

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
void GetControlPath(const wchar_t* path) {
    ui::HttpClient client;
    const auto url = HttpURL(path);
    client.GetBytes(std::u16string(url.begin(), url.end()), 1 << 20);
}
}  // namespace

void ClearHttpRequestLog() { GetControlPath(L"/__clear"); }

void SetHttpServerDown(bool down) { GetControlPath(down ? L"/__down" : L"/__up"); }

bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace testsupport
