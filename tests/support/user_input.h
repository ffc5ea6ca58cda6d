// Mouse and keyboard input as a user gives it, synthesized system-wide: it
// goes to whatever window lies under the pointer or has the focus.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>

// Moves the pointer to a screen point.
void MoveMouseTo(POINT at);
// Moves the pointer from where it is to a screen point in small steps, so that
// every window on the way sees it pass.
void MoveMouseInSteps(POINT to, int steps = 12);
// Presses or lets go the left button where the pointer is.
void SetLeftButton(bool down);

// A click of the left button at a screen point.
void ClickMouse(POINT at);

// Presses the left button at from, moves in small steps to to (so that every
// window on the way sees the pointer pass) once the window pressed on holds
// the capture, runs while_held with the button still down, then lets go at
// to and returns once that window has let the capture go.
void DragMouse(
    POINT from, POINT to, const std::function<void()>& while_held = [] {});

// Presses the keys in order and lets them go in reverse order (a chord such
// as Ctrl+C), with a little time for the receiving program between the two.
void PressKeys(std::initializer_list<WORD> keys);

// The centre of a window, or of a rectangle, on the screen.
POINT CentreOf(HWND window);
POINT CentreOf(const RECT& rect);
