// How quickly a running shadow program follows what happens on the desktop:
// the time from a change to the moment its strips show it, as a user sees it.
// The strip directly beneath a window is found through the z-order; a colour
// change is read from the screen. Run beside Sombrix (follow_latency.sh).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kClassName[] = L"SombrixBenchFollow";
constexpr wchar_t kStripClass[] = L"TFormDusklet_1";
constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr double kGiveUpMs = 2000;

double NowMs() {
    static const double per_ms = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / per_ms;
}

// Waits about a millisecond, handling this thread's window messages meanwhile.
void Tick() {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::DispatchMessageW(&msg);
    }
}

void Pause(double ms) {
    const double end = NowMs() + ms;
    while (NowMs() < end) {
        Tick();
    }
}

bool IsStrip(HWND window) {
    wchar_t name[64];
    return window && ::GetClassNameW(window, name, 64) > 0 && std::wstring(name) == kStripClass;
}

// The strip directly beneath the window, or null.
HWND StripBelow(HWND window) {
    HWND below = ::GetWindow(window, GW_HWNDNEXT);
    return IsStrip(below) ? below : nullptr;
}

// All four strips lie beneath the window.
bool ChainBelow(HWND window) {
    HWND w = window;
    for (int i = 0; i < 4; ++i) {
        w = ::GetWindow(w, GW_HWNDNEXT);
        if (!IsStrip(w)) {
            return false;
        }
    }
    return true;
}

bool WaitFor(bool (*done)(HWND), HWND window, double ms) {
    const double end = NowMs() + ms;
    while (NowMs() < end) {
        if (done(window)) {
            return true;
        }
        Tick();
    }
    return done(window);
}

RECT StripRect(HWND window) {
    RECT r{};
    if (HWND strip = StripBelow(window)) {
        ::GetWindowRect(strip, &r);
    }
    return r;
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = ::GetDC(nullptr);
    const COLORREF c = ::GetPixel(screen, x, y);
    ::ReleaseDC(nullptr, screen);
    return c;
}

// A point inside the window's right strip, just outside its edge.
POINT StripPoint(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return {r.right + 3, (r.top + r.bottom) / 2};
}

HWND MakeWindow(const wchar_t* title, int x, int y, int show) {
    HWND w = ::CreateWindowExW(0, kClassName, title, WS_OVERLAPPEDWINDOW, x, y, kWidth, kHeight, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
    if (w) {
        ::ShowWindow(w, show);
        ::UpdateWindow(w);
    }
    return w;
}

void MoveBy(HWND window, int dx, int dy, UINT extra = 0) {
    RECT r{};
    ::GetWindowRect(window, &r);
    ::SetWindowPos(window, nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | extra);
}

struct Figures {
    std::vector<double> samples;
    int missed = 0;

    void Add(double ms) {
        if (ms < 0) {
            ++missed;
        } else {
            samples.push_back(ms);
        }
    }
    double Quantile(double q) {
        if (samples.empty()) {
            return -1;
        }
        std::sort(samples.begin(), samples.end());
        const auto at = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
        return samples[at];
    }
    void Print(const char* label) {
        std::printf("%-34s %8.1f %8.1f %8.1f %6zu %6d\n", label, Quantile(0.5), Quantile(0.9), Quantile(1.0),
                    samples.size(), missed);
        std::fflush(stdout);
    }
};

double AwaitStripAt(HWND window, const RECT& expected, double since) {
    const double end = since + kGiveUpMs;
    while (NowMs() < end) {
        const RECT r = StripRect(window);
        if (::EqualRect(&r, &expected)) {
            return NowMs() - since;
        }
        Tick();
    }
    return -1;
}

// 1.5 s and a little: spread over 100 ms, so that the changes fall at every
// point of a slow polling cycle rather than always at the same one.
double Stillness(int round) {
    return 1500.0 + (round * 37) % 100;
}

RECT Shifted(RECT r, int dx, int dy) {
    ::OffsetRect(&r, dx, dy);
    return r;
}

// The foreground window dragged: a move every 16 ms. Each move's latency ends
// when the strip shows that move or a later one.
Figures Drag(HWND window, int moves) {
    Figures f;
    const RECT start = StripRect(window);
    constexpr int kStep = 3;
    std::vector<double> moved_at(static_cast<std::size_t>(moves) + 1, 0);
    std::vector<double> latency(static_cast<std::size_t>(moves) + 1, -1);
    int done = 0;
    int made = 0;
    const double t0 = NowMs();
    const double end = t0 + moves * 16.0 + kGiveUpMs;
    while (done < moves && NowMs() < end) {
        const double now = NowMs();
        if (made < moves && now >= t0 + made * 16.0) {
            MoveBy(window, kStep, 0);
            ++made;
            moved_at[static_cast<std::size_t>(made)] = NowMs();
        }
        const RECT r = StripRect(window);
        if (r.top == start.top && r.bottom == start.bottom && (r.left - start.left) % kStep == 0) {
            const int shown = std::min(static_cast<int>((r.left - start.left) / kStep), made);
            const double seen = NowMs();
            for (int k = done + 1; k <= shown; ++k) {
                latency[static_cast<std::size_t>(k)] = seen - moved_at[static_cast<std::size_t>(k)];
            }
            done = std::max(done, shown);
        }
        Tick();
    }
    for (int k = 1; k <= moves; ++k) {
        f.Add(latency[static_cast<std::size_t>(k)]);
    }
    MoveBy(window, -kStep * made, 0);
    return f;
}

// One move after a stretch of stillness.
double MoveAfterStillness(HWND window, double still_ms, int dx, UINT extra) {
    Pause(still_ms);
    const RECT expected = Shifted(StripRect(window), dx, 0);
    MoveBy(window, dx, 0, extra);
    return AwaitStripAt(window, expected, NowMs());
}

// A new window: until all four strips lie beneath it.
double NewWindow(int x, int y, int show) {
    const double since = NowMs();
    HWND w = MakeWindow(L"follow new", x, y, show);
    double latency = -1;
    const double end = since + kGiveUpMs;
    while (NowMs() < end) {
        if (ChainBelow(w)) {
            latency = NowMs() - since;
            break;
        }
        Tick();
    }
    ::DestroyWindow(w);
    return latency;
}

// What the measuring itself costs, for reading the figures.
double gActivateMs = 0;
double gPixelMs = 0;
int gPixelReads = 0;

// A focus change: until both windows' strips show their new colour.
double FocusChange(HWND to, const POINT& to_point, COLORREF to_colour, const POINT& from_point,
                   COLORREF from_colour) {
    const double since = NowMs();
    ::SetForegroundWindow(to);
    gActivateMs += NowMs() - since;
    // Each window is read until it shows its new colour, back to back: a
    // read is a round trip to the display, which is wait enough.
    const double end = since + kGiveUpMs;
    bool to_done = false;
    bool from_done = false;
    while (NowMs() < end) {
        const double read = NowMs();
        if (!to_done) {
            to_done = ScreenPixel(to_point.x, to_point.y) == to_colour;
        } else {
            from_done = ScreenPixel(from_point.x, from_point.y) == from_colour;
        }
        gPixelMs += NowMs() - read;
        ++gPixelReads;
        if (to_done && from_done) {
            return NowMs() - since;
        }
    }
    return -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    if (!::RegisterClassExW(&wc)) {
        return 1;
    }
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 10;

    HWND a = MakeWindow(L"follow A", 120, 140, SW_SHOWNORMAL);
    HWND b = MakeWindow(L"follow B", 700, 420, SW_SHOWNOACTIVATE);
    ::SetForegroundWindow(a);
    if (!WaitFor(ChainBelow, a, 5000) || !WaitFor(ChainBelow, b, 5000)) {
        std::printf("follow_latency: no strips beneath the test windows; is the shadow program running?\n");
        return 2;
    }
    Pause(1000);  // the fade-in

    std::printf("%-34s %8s %8s %8s %6s %6s\n", "ms from the change until shown", "median", "p90", "max", "n",
                "missed");

    Drag(a, 60 * rounds / 10).Print("foreground dragged (16 ms moves)");

    Figures first;
    for (int i = 0; i < rounds; ++i) {
        first.Add(MoveAfterStillness(a, Stillness(i), (i % 2) ? -7 : 7, 0));
    }
    first.Print("foreground, first move after 1.5 s");

    Figures background;
    for (int i = 0; i < rounds; ++i) {
        background.Add(MoveAfterStillness(b, Stillness(i), (i % 2) ? -7 : 7, SWP_NOACTIVATE));
    }
    background.Print("background window moved");

    Figures created;
    for (int i = 0; i < rounds; ++i) {
        Pause(Stillness(i));
        created.Add(NewWindow(420, 300, SW_SHOWNORMAL));
        ::SetForegroundWindow(a);
    }
    created.Print("new window, activated");

    Figures created_behind;
    for (int i = 0; i < rounds; ++i) {
        Pause(Stillness(i));
        created_behind.Add(NewWindow(420, 300, SW_SHOWNOACTIVATE));
    }
    created_behind.Print("new window, not activated");

    // Learn each strip's colour focused and unfocused, then time the switches.
    const POINT pa = StripPoint(a);
    const POINT pb = StripPoint(b);
    ::SetForegroundWindow(a);
    Pause(1000);
    const COLORREF a_focused = ScreenPixel(pa.x, pa.y);
    const COLORREF b_unfocused = ScreenPixel(pb.x, pb.y);
    ::SetForegroundWindow(b);
    Pause(1000);
    const COLORREF a_unfocused = ScreenPixel(pa.x, pa.y);
    const COLORREF b_focused = ScreenPixel(pb.x, pb.y);
    if (a_focused == a_unfocused || b_focused == b_unfocused) {
        std::printf("%-34s focused and unfocused strips look the same on screen\n", "focus change, both recoloured");
    } else {
        Figures focus;
        for (int i = 0; i < rounds; ++i) {
            Pause(Stillness(i));
            if (i % 2 == 0) {
                focus.Add(FocusChange(a, pa, a_focused, pb, b_unfocused));
            } else {
                focus.Add(FocusChange(b, pb, b_focused, pa, a_unfocused));
            }
        }
        focus.Print("focus change, both recoloured");
        std::printf("(of which the activation call itself: %.1f ms on average; reading the screen: %.1f ms a time)\n",
                    gActivateMs / rounds, gPixelReads ? gPixelMs / gPixelReads : 0.0);
    }
    ::DestroyWindow(b);
    ::DestroyWindow(a);
    return 0;
}
