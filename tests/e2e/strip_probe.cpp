#include "strip_probe.h"

#include <algorithm>

#include "wine_test_support.h"

StripSet StripsBelow(HWND target, DWORD pid) {
    StripSet set;
    for (HWND w = ::GetWindow(target, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        // The first other window ends the walk, even an invisible one, so strips further down
        // don't count.
        if (owner != pid || testsupport::ClassOf(w) != L"TFormDusklet_1" || !::IsWindowVisible(w)) {
            break;
        }
        RECT r{};
        ::GetWindowRect(w, &r);
        set.strips.push_back(w);
        set.rects.push_back(r);
    }
    return set;
}

// With w = {100,100,400,300}, depth 10 and shift 2, g is {102,102,398,298}; the right strip is
// {398,102,408,298} and the bottom one {92,298,408,308}. Top and bottom include the corners. The
// order right, left, bottom, top matters, as SameRects compares by position.
std::vector<RECT> ExpectedStrips(const RECT& w, int depth, int shift) {
    const RECT g{w.left + shift, w.top + shift, w.right - shift, w.bottom - shift};
    return {RECT{g.right, g.top, g.right + depth, g.bottom}, RECT{g.left - depth, g.top, g.left, g.bottom},
            RECT{g.left - depth, g.bottom, g.right + depth, g.bottom + depth},
            RECT{g.left - depth, g.top - depth, g.right + depth, g.top}};
}

bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const RECT& x, const RECT& y) {
               return ::EqualRect(&x, &y) != FALSE;
           });
}

bool HasStrips(HWND target, DWORD pid, int depth, int shift) {
    RECT w{};
    ::GetWindowRect(target, &w);
    return SameRects(StripsBelow(target, pid).rects, ExpectedStrips(w, depth, shift));
}

int DarknessAt(int x, int y) {
    // One colour channel is enough for a grey shadow: white gives 0, black 255.
    return 255 - static_cast<int>(testsupport::CaptureScreen(RECT{x, y, x + 1, y + 1})[0] & 0xFF);
}

int Darkness(HWND target) {
    RECT w{};
    ::GetWindowRect(target, &w);
    // One pixel past the right edge, at mid-height, away from the corners.
    return DarknessAt(w.right + 1, (w.top + w.bottom) / 2);
}

bool SeesAWindowMadeNow(DWORD pid) {
    HWND witness = ::CreateWindowExW(0, L"STATIC", L"a window made now", WS_OVERLAPPEDWINDOW, 980, 580, 240, 160,
                                     nullptr, nullptr, nullptr, nullptr);
    if (!witness) {
        return false;
    }
    ::ShowWindow(witness, SW_SHOWNOACTIVATE);
    const bool seen = testsupport::WaitUntil([&] { return StripsBelow(witness, pid).strips.size() == 4; },
                                             std::chrono::seconds(30));
    ::DestroyWindow(witness);
    return seen;
}
