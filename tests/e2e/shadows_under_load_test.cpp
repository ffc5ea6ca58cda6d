// Sombrix under Wine on a machine whose every core is busy: windows that
// appear while it starts, and windows that come and go in a burst, all end
// with their own four strips directly beneath them, and no strip is left
// anywhere else. Read from outside, as a user would see it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "notepad_process.h"
#include "program_process.h"
#include "strip_probe.h"
#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

// Every core busy for as long as the object lives: busy loops in Unix
// processes beside Wine, as other programs of the machine would be (with
// SOMBRIX_LOAD_FACTOR, that many per core), or busy threads of this process
// where Wine cannot start them.
class CpuLoad {
public:
    CpuLoad() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        using Spawn = LONG(__cdecl*)(char* const argv[], int wait);
        const auto spawn = reinterpret_cast<Spawn>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
        if (!spawn) {
            for (unsigned i = 0; i < cores; ++i) {
                fThreads.emplace_back([this] {
                    while (!fStop.load(std::memory_order_relaxed)) {
                    }
                });
            }
            return;
        }
        static int serial = 0;
        fStopFile = "/tmp/sombrix-load-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++serial);
        // Each loop ends by itself once the stop file is there, and after two
        // minutes at the latest: a test killed half-way never makes the stop
        // file, and its load must not weigh on the tests after it.
        std::string loop = "while [ ! -e " + fStopFile + " ]; do :; done";
        const char* factor = std::getenv("SOMBRIX_LOAD_FACTOR");
        const unsigned loops = cores * static_cast<unsigned>(factor ? std::max(1, std::atoi(factor)) : 1);
        for (unsigned i = 0; i < loops; ++i) {
            char timeout[] = "/usr/bin/timeout";
            char limit[] = "120";
            char sh[] = "/bin/sh";
            char c[] = "-c";
            char* argv[] = {timeout, limit, sh, c, loop.data(), nullptr};
            spawn(argv, 0);
        }
        fSpawn = spawn;
    }
    ~CpuLoad() {
        fStop = true;
        for (auto& thread : fThreads) {
            thread.join();
        }
        if (fSpawn) {
            std::string stop = "touch " + fStopFile + "; sleep 2; rm -f " + fStopFile;
            char sh[] = "/bin/sh";
            char c[] = "-c";
            char* argv[] = {sh, c, stop.data(), nullptr};
            fSpawn(argv, 0);
        }
    }
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

private:
    std::atomic<bool> fStop{false};
    std::vector<std::thread> fThreads;
    std::string fStopFile;
    LONG(__cdecl* fSpawn)(char* const argv[], int wait) = nullptr;
};

constexpr wchar_t kMakerClass[] = L"GhostTestWindow";

// A thread of its own (as another program would be, with its own hidden IME
// window) that makes windows on request and pumps their messages.
class WindowMaker {
public:
    WindowMaker() {
        fReady = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        fThread = std::thread([this] { Run(); });
        ::WaitForSingleObject(fReady, INFINITE);
    }
    ~WindowMaker() {
        ::PostThreadMessageW(fThreadId, WM_QUIT, 0, 0);
        fThread.join();
        ::CloseHandle(fReady);
    }
    WindowMaker(const WindowMaker&) = delete;
    WindowMaker& operator=(const WindowMaker&) = delete;

    // Makes the windows in one go, on its thread; returns their handles.
    std::vector<HWND> Make(const std::vector<RECT>& rects) {
        fRects = rects;
        fMade.clear();
        ::PostThreadMessageW(fThreadId, kMake, 0, 0);
        ::WaitForSingleObject(fReady, INFINITE);
        return fMade;
    }
    // Makes windows at the system's default place and moves each at once;
    // destroys every second one after delay_ms.
    std::vector<HWND> Burst(const std::vector<RECT>& rects, int delay_ms) {
        fRects = rects;
        fMade.clear();
        fDelay = delay_ms;
        ::PostThreadMessageW(fThreadId, kBurst, 0, 0);
        ::WaitForSingleObject(fReady, INFINITE);
        return fMade;
    }
    // Destroys every window it made.
    void DestroyAll() {
        ::PostThreadMessageW(fThreadId, kDestroy, 0, 0);
        ::WaitForSingleObject(fReady, INFINITE);
    }

private:
    static constexpr UINT kMake = WM_APP + 1;
    static constexpr UINT kDestroy = WM_APP + 2;
    static constexpr UINT kBurst = WM_APP + 3;

    void Run() {
        fThreadId = ::GetCurrentThreadId();
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kMakerClass;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        ::RegisterClassW(&wc);
        ::SetEvent(fReady);
        std::vector<HWND> all;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (msg.hwnd == nullptr && msg.message == kMake) {
                for (const RECT& r : fRects) {
                    fMade.push_back(::CreateWindowExW(0, kMakerClass, L"ghost", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                                      r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                                                      nullptr, wc.hInstance, nullptr));
                }
                all.insert(all.end(), fMade.begin(), fMade.end());
                ::SetEvent(fReady);
            } else if (msg.hwnd == nullptr && msg.message == kBurst) {
                for (const RECT& r : fRects) {
                    HWND w = ::CreateWindowExW(0, kMakerClass, L"burst", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                               nullptr, wc.hInstance, nullptr);
                    ::SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   SWP_NOZORDER | SWP_NOACTIVATE);
                    fMade.push_back(w);
                }
                // The messages of the new windows go on while the doomed half waits.
                const DWORD until = ::GetTickCount() + static_cast<DWORD>(fDelay);
                while (static_cast<int>(until - ::GetTickCount()) > 0) {
                    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, until - ::GetTickCount(), QS_ALLINPUT);
                    MSG inner;
                    while (::PeekMessageW(&inner, nullptr, 0, 0, PM_REMOVE)) {
                        ::TranslateMessage(&inner);
                        ::DispatchMessageW(&inner);
                    }
                }
                std::vector<HWND> kept;
                for (std::size_t i = 0; i < fMade.size(); ++i) {
                    if (i % 2 == 1) {
                        ::DestroyWindow(fMade[i]);
                    } else {
                        kept.push_back(fMade[i]);
                    }
                }
                fMade = kept;
                all.insert(all.end(), fMade.begin(), fMade.end());
                ::SetEvent(fReady);
            } else if (msg.hwnd == nullptr && msg.message == kDestroy) {
                for (HWND w : all) {
                    if (::IsWindow(w)) {
                        ::DestroyWindow(w);
                    }
                }
                all.clear();
                ::SetEvent(fReady);
            } else {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        for (HWND w : all) {
            if (::IsWindow(w)) {
                ::DestroyWindow(w);
            }
        }
    }

    HANDLE fReady = nullptr;
    DWORD fThreadId = 0;
    std::thread fThread;
    std::vector<RECT> fRects;
    std::vector<HWND> fMade;
    int fDelay = 0;
};

std::wstring Describe(HWND w) {
    DWORD pid = 0;
    const DWORD tid = ::GetWindowThreadProcessId(w, &pid);
    RECT r{};
    ::GetWindowRect(w, &r);
    wchar_t line[512];
    swprintf(line, 512, L"%p pid=%lu tid=%lu %ls %ls owner=%p (%ld,%ld %ldx%ld) '%ls'", static_cast<void*>(w), pid, tid,
             testsupport::ClassOf(w).c_str(), ::IsWindowVisible(w) ? L"visible" : L"hidden",
             static_cast<void*>(::GetWindow(w, GW_OWNER)), r.left, r.top, r.right - r.left, r.bottom - r.top,
             testsupport::WindowText(w).c_str());
    return line;
}

// Every top-level window, topmost first.
std::wstring ZOrderDump() {
    std::wstring dump;
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        dump += L"  " + Describe(w) + L"\n";
    }
    return dump;
}

bool IsStripOf(HWND w, DWORD pid) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    return owner == pid && testsupport::ClassOf(w) == L"TFormDusklet_1";
}

// Whether a run of strips lies where a window's strips belong: in order, each
// cut by the screen's edges, those cut away entirely left out; for a plain
// or a thin frame (whose strips lie 5 pixels further out).
bool InPlace(const std::vector<RECT>& run, const RECT& window) {
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    for (const int grow : {0, 5}) {
        const RECT frame{window.left - grow, window.top - grow, window.right + grow, window.bottom + grow};
        std::vector<RECT> cut;
        for (const RECT& strip : ExpectedStrips(frame)) {
            RECT on{};
            if (::IntersectRect(&on, &strip, &screen)) {
                cut.push_back(on);
            }
        }
        if (SameRects(run, cut)) {
            return true;
        }
    }
    return false;
}

// The rectangles of the visible strips of pid directly beneath window,
// hidden windows passed over: what a user sees of its shadow.
std::vector<RECT> VisibleStripsBeneath(HWND window, DWORD pid) {
    std::vector<RECT> rects;
    for (HWND s = ::GetWindow(window, GW_HWNDNEXT); s; s = ::GetWindow(s, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(s)) {
            continue;
        }
        if (!IsStripOf(s, pid)) {
            break;
        }
        RECT r{};
        ::GetWindowRect(s, &r);
        rects.push_back(r);
    }
    return rects;
}

// Every visible strip of pid lies in a run of four directly beneath a
// visible window (hidden windows passed over), at that window's rectangles
// (see InPlace): none stands apart.
bool NoStrayStrips(DWORD pid) {
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (::IsWindowVisible(w) && IsStripOf(w, pid)) {
            HWND above = ::GetWindow(w, GW_HWNDPREV);
            while (above && (!::IsWindowVisible(above) || IsStripOf(above, pid))) {
                above = ::GetWindow(above, GW_HWNDPREV);
            }
            if (!above) {
                return false;  // above every window
            }
            RECT r{};
            ::GetWindowRect(above, &r);
            if (!InPlace(VisibleStripsBeneath(above, pid), r)) {
                return false;
            }
        }
    }
    return true;
}

// The strips of pid that are directly beneath target once hidden windows
// are passed over, as a user sees them, in place (see InPlace).
bool HasStripsSeen(HWND target, DWORD pid) {
    RECT w{};
    ::GetWindowRect(target, &w);
    const std::vector<RECT> rects = VisibleStripsBeneath(target, pid);
    return !rects.empty() && InPlace(rects, w);
}

// Wine's stand-in for the taskbar's notification area: a visible captioned
// window that appears with the first tray icon and gets a shadow like any other.
HWND StandInTray() {
    HWND tray = ::FindWindowW(L"__winex11_standalone_tray", nullptr);
    return tray && ::IsWindowVisible(tray) ? tray : nullptr;
}

// The console cannot show every character of a window's title: UTF-8 bytes.
void Print(const std::wstring& text) {
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
}

// A line for each window that has no strips of pid beneath it.
std::wstring WithoutStrips(const std::vector<HWND>& windows, DWORD pid) {
    std::wstring lines;
    for (HWND w : windows) {
        if (!HasStripsSeen(w, pid)) {
            lines += L"  no strips: " + Describe(w) + L"\n";
        }
    }
    return lines;
}

int Rounds(int fallback) {
    const char* text = std::getenv("SOMBRIX_LOAD_ROUNDS");
    return text ? std::atoi(text) : fallback;
}

class SombrixUnderLoad : public testing::Test {
protected:
    void SetUp() override { fDirectory = testsupport::MakeTempDirectory(L"underload"); }

    std::wstring fDirectory;
};

bool CloseSombrix(ProgramProcess& sombrix) {
    HWND main = sombrix.WaitForMainWindow();
    if (main) {
        ::PostMessageW(main, WM_CLOSE, 0, 0);
    }
    return sombrix.WaitForExit(15000);
}

// Four windows that appear as Sombrix starts: each gets its strips.
TEST_F(SombrixUnderLoad, WindowsMadeAsItStartsEachGetTheirStrips) {
    const int rounds = Rounds(10);
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<HWND> windows;
        bool ok = false;
        {
            CpuLoad load;
            WindowMaker maker;
            ProgramProcess sombrix(L"", fDirectory);
            ASSERT_TRUE(sombrix.Started());
            // The windows come at another moment of Sombrix's start in every round.
            const auto lag = std::chrono::milliseconds((round * 277) % 1500);
            std::this_thread::sleep_for(lag / 2);
            Notepad notepad;
            std::this_thread::sleep_for(lag / 2);
            windows = maker.Make({RECT{100, 100, 300, 250}, RECT{360, 100, 560, 250}, RECT{620, 100, 820, 250}});
            HWND note = notepad.WaitAndMove(RECT{900, 450, 1200, 700});
            ASSERT_NE(note, nullptr);
            windows.push_back(note);
            auto all_shadowed = [&] {
                HWND tray = StandInTray();
                if (tray && std::find(windows.begin(), windows.end(), tray) == windows.end()) {
                    windows.push_back(tray);
                }
                return std::all_of(windows.begin(), windows.end(),
                                   [&](HWND w) { return HasStripsSeen(w, sombrix.Id()); }) &&
                       NoStrayStrips(sombrix.Id());
            };
            ok = testsupport::WaitUntil(all_shadowed, 10s);
            if (!ok) {
                ++failed;
                const std::wstring missing = WithoutStrips(windows, sombrix.Id());
                const std::wstring first = ZOrderDump();
                // For good, or only late?
                const bool late = testsupport::WaitUntil(all_shadowed, 20s);
                ADD_FAILURE() << "round " << round << " sombrix pid " << sombrix.Id()
                              << (late ? " (late)" : " (for good)");
                Print(L"=== round " + std::to_wstring(round) + L" sombrix pid " + std::to_wstring(sombrix.Id()) +
                      (late ? L" late\n" : L" for good\n") + missing + L"--- z-order at 10 s\n" + first +
                      L"--- z-order after\n" + ZOrderDump());
            }
            EXPECT_TRUE(CloseSombrix(sombrix));
        }
    }
    fprintf(stdout, "rounds %d failed %d\n", rounds, failed);
}

// Windows made at the system's default place and moved at once, half of
// them destroyed soon after: the rest have their strips, and no strip stays
// at a window that has gone.
TEST_F(SombrixUnderLoad, ABurstOfWindowsThatComeAndGo) {
    const int rounds = Rounds(10);
    ProgramProcess sombrix(L"", fDirectory);
    ASSERT_NE(sombrix.WaitForMainWindow(), nullptr);
    int failed = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        CpuLoad load;
        WindowMaker maker;
        std::vector<RECT> rects;
        for (int i = 0; i < 8; ++i) {
            const LONG x = 40 + (i % 4) * 300;
            const LONG y = 60 + (i / 4) * 330;
            rects.push_back(RECT{x, y, x + 220, y + 160});
        }
        const std::vector<HWND> windows = maker.Burst(rects, 300);
        auto all_shadowed = [&] {
            return std::all_of(windows.begin(), windows.end(),
                               [&](HWND w) { return HasStripsSeen(w, sombrix.Id()); }) &&
                   NoStrayStrips(sombrix.Id());
        };
        const bool ok = testsupport::WaitUntil(all_shadowed, 10s);
        if (!ok) {
            ++failed;
            const std::wstring missing = WithoutStrips(windows, sombrix.Id());
            ADD_FAILURE() << "burst round " << round;
            Print(L"=== burst round " + std::to_wstring(round) + L" sombrix pid " + std::to_wstring(sombrix.Id()) +
                  L"\n" + missing + L"--- z-order\n" + ZOrderDump());
        }
        maker.DestroyAll();
        EXPECT_TRUE(testsupport::WaitUntil([&] { return NoStrayStrips(sombrix.Id()); }, 10s));
    }
    fprintf(stdout, "burst rounds %d failed %d\n", rounds, failed);
    EXPECT_TRUE(CloseSombrix(sombrix));
}

}  // namespace
