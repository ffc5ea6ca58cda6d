// A still desktop to shadow: N plain captioned windows that never move, so a
// shadow program's steady-state cost can be measured without any changes.
#include <windows.h>

#include <cwchar>

namespace {

constexpr wchar_t kClassName[] = L"SombrixBenchFarm";
constexpr int kDefaultCount = 20;
constexpr int kMaxCount = 200;

LRESULT CALLBACK FarmProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CLOSE) {
        // One closed window ends the farm: a half-empty desktop is a different benchmark.
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

int CountFromCommandLine() {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    int count = kDefaultCount;
    if (argv && argc > 1) {
        const long parsed = std::wcstol(argv[1], nullptr, 10);
        if (parsed > 0 && parsed <= kMaxCount) {
            count = static_cast<int>(parsed);
        }
    }
    ::LocalFree(argv);
    return count;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FarmProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW, wide
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    if (!::RegisterClassExW(&wc)) {
        return 1;
    }

    const int count = CountFromCommandLine();
    // A grid with gaps wide enough for the shadows, so none hides another;
    // past one screenful the grid repeats with a small offset.
    constexpr int kColumns = 5;
    constexpr int kRows = 4;
    constexpr int kWidth = 200;
    constexpr int kHeight = 150;
    constexpr int kStepX = 250;
    constexpr int kStepY = 190;
    for (int i = 0; i < count; ++i) {
        const int cell = i % (kColumns * kRows);
        const int layer = i / (kColumns * kRows);
        const int x = 20 + (cell % kColumns) * kStepX + layer * 13;
        const int y = 20 + (cell / kColumns) * kStepY + layer * 11;
        wchar_t title[32];
        std::swprintf(title, 32, L"farm %d", i + 1);
        HWND window = ::CreateWindowExW(0, kClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, kWidth,
                                        kHeight, nullptr, nullptr, instance, nullptr);
        if (!window) {
            return 2;
        }
    }

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
