// What a user sees of Sombrix's strips, read from outside its process: the
// strip windows stacked directly beneath a window, where they should lie, and
// how dark the shadow is on a white backdrop.
#pragma once

#include <windows.h>

#include <vector>

struct StripSet {
    std::vector<HWND> strips;  // below the target, nearest first
    std::vector<RECT> rects;
};

// The visible strip windows of process pid directly below target.
StripSet StripsBelow(HWND target, DWORD pid);

// Where the strips belong for a window rectangle with the default look, at
// depth and inner shift in pixels: right, left, bottom, top from the target down.
std::vector<RECT> ExpectedStrips(const RECT& window, int depth = 18, int shift = 3);

bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b);

// Whether target has its four strips of process pid where they belong.
bool HasStrips(HWND target, DWORD pid, int depth = 18, int shift = 3);

// How dark the screen is at a pixel over a white backdrop (0 = white).
int DarknessAt(int x, int y);

// How dark the shadow is just outside the window's right edge, half-way down.
int Darkness(HWND target);

// Shows that Sombrix (process pid) has run a pass over the whole desktop
// since the call: a captioned window made now, in the screen's lower right
// corner and left inactive, gets its four strips (and goes again). What the
// program had not done by then, it did not do in that pass either.
bool SeesAWindowMadeNow(DWORD pid);
