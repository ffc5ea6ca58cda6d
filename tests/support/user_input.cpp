#include "user_input.h"

#include <vector>

#include "wine_test_support.h"

namespace {

using namespace std::chrono_literals;

void SendMouse(DWORD flags, POINT at) {
    // Absolute positions are in 0..65535 over the primary screen.
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Adding half the width rounds to the nearest unit: on a screen 1920 wide, x = 7 gives 239,
    // where plain division would give 238.
    input.mi.dx = static_cast<LONG>((at.x * 65536 + width / 2) / width);
    input.mi.dy = static_cast<LONG>((at.y * 65536 + height / 2) / height);
    // A button event carries its position as well, so it lands at the given point wherever the
    // pointer was.
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &input, sizeof input);
    // The receiving program handles the input in its own time.
    testsupport::PumpMessages(15ms);
}

void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof input);
}

// The thread of the window at a screen point: the one a press there reaches.
DWORD ThreadAt(POINT at) {
    HWND window = ::WindowFromPoint(at);
    return window ? ::GetWindowThreadProcessId(window, nullptr) : 0;
}

bool HoldsTheCapture(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return thread != 0 && ::GetGUIThreadInfo(thread, &info) && info.hwndCapture != nullptr;
}

}  // namespace

void MoveMouseTo(POINT at) {
    SendMouse(0, at);
}

void MoveMouseInSteps(POINT to, int steps) {
    POINT from{};
    ::GetCursorPos(&from);
    // Counting from 1 to steps makes the last move hit the target exactly, whatever the division
    // drops: from 100 to 220 in 12 steps goes 110, 120 and so on to 220.
    for (int step = 1; step <= steps; ++step) {
        MoveMouseTo(POINT{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
    }
}

void SetLeftButton(bool down) {
    POINT at{};
    ::GetCursorPos(&at);
    SendMouse(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, at);
}

void ClickMouse(POINT at) {
    MoveMouseTo(at);
    SendMouse(MOUSEEVENTF_LEFTDOWN, at);
    SendMouse(MOUSEEVENTF_LEFTUP, at);
}

void DragMouse(POINT from, POINT to, const std::function<void()>& while_held) {
    MoveMouseTo(from);
    const DWORD thread = ThreadAt(from);
    SendMouse(MOUSEEVENTF_LEFTDOWN, from);
    // A busy machine hands the press over late: the moves start once the
    // window pressed on holds the capture and so follows the pointer.
    testsupport::WaitUntil([&] { return HoldsTheCapture(thread); }, 20s);
    MoveMouseInSteps(to);
    testsupport::PumpMessages(100ms);
    while_held();
    SendMouse(MOUSEEVENTF_LEFTUP, to);
    // Let go once the window has handled the release.
    testsupport::WaitUntil([&] { return !HoldsTheCapture(thread); }, 20s);
}

void PressKeys(std::initializer_list<WORD> keys) {
    const std::vector<WORD> pressed(keys);
    for (std::size_t i = 0; i + 1 < pressed.size(); ++i) {
        SendKey(pressed[i], false);
    }
    if (pressed.size() > 1) {
        // Wine re-reads the X server's keyboard when a window of its gets the
        // X focus, and lets go of every key the server does not hold, which
        // is every key we send; a program that got the focus just before does
        // that as our first key wakes it, and the modifier is up before its
        // key comes. A held key repeats: so do these, once that is past.
        testsupport::PumpMessages(30ms);
        for (std::size_t i = 0; i + 1 < pressed.size(); ++i) {
            SendKey(pressed[i], false);
        }
    }
    if (!pressed.empty()) {
        SendKey(pressed.back(), false);
    }
    testsupport::PumpMessages(30ms);
    for (auto key = pressed.rbegin(); key != pressed.rend(); ++key) {
        SendKey(*key, true);
    }
    testsupport::PumpMessages(100ms);
}

POINT CentreOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return CentreOf(r);
}

POINT CentreOf(const RECT& rect) {
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
