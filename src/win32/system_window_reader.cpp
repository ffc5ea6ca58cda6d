#include "win32/system_window_reader.h"

#include <windows.h>

#include <algorithm>
#include <climits>

#include "win32/system_look.h"
#include "win32/window_enum.h"
#include "win32/window_handle.h"

namespace ui {

namespace {
core::Rect FromRect(const RECT& r) {
    return core::Rect{r.left, r.top, r.right, r.bottom};
}
}  // namespace

core::WindowHandle SystemWindowReader::ForegroundWindow() {
    return AsHandle(::GetForegroundWindow());
}

void SystemWindowReader::EnumerateTopLevelWindows(const std::function<void(core::WindowHandle)>& visit) {
    ForEachTopLevelWindow([&visit](HWND hwnd) {
        visit(AsHandle(hwnd));
        // The visitor returns nothing, so it cannot end the walk; the constant true fills in for
        // the answer ForEachTopLevelWindow expects.
        return true;
    });
}

std::size_t SystemWindowReader::ClassName(core::WindowHandle window, std::span<char16_t> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    // Capping at INT_MAX keeps a huge buffer size from turning negative in the cast. A longer name
    // is cut to leave room for the null: a buffer of 256 yields at most 255 characters.
    const int n = ::GetClassNameW(AsHwnd(window), reinterpret_cast<wchar_t*>(buffer.data()),
                                  static_cast<int>(std::min<std::size_t>(buffer.size(), INT_MAX)));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t SystemWindowReader::WindowText(core::WindowHandle window, std::span<char16_t> buffer) {
    if (buffer.empty()) {
        return 0;
    }
    // The caption the system keeps for the window, read without sending it a
    // message: a busy program cannot stall the reader.
    const int length = ::InternalGetWindowText(AsHwnd(window), reinterpret_cast<wchar_t*>(buffer.data()),
                                               static_cast<int>(std::min<std::size_t>(buffer.size(), INT_MAX)));
    // An empty caption lands here as well as a failure. The null is written by hand so that a
    // caller reading the buffer as a string finds no stale text.
    if (length <= 0) {
        buffer[0] = u'\0';
        return 0;
    }
    // The count stays below the buffer size, so it can index the terminator: a length of 4 for a
    // buffer of 4 becomes 3.
    return std::min(static_cast<std::size_t>(length), buffer.size() - 1);
}

// The cast keeps the bits: WS_POPUP (0x80000000) is negative as a LONG. A 0 can mean a failed read
// or a window without these bits.
std::uint32_t SystemWindowReader::Style(core::WindowHandle window) {
    return static_cast<std::uint32_t>(::GetWindowLongW(AsHwnd(window), GWL_STYLE));
}

std::uint32_t SystemWindowReader::ExStyle(core::WindowHandle window) {
    return static_cast<std::uint32_t>(::GetWindowLongW(AsHwnd(window), GWL_EXSTYLE));
}

// Screen coordinates; rect is left untouched on failure.
bool SystemWindowReader::WindowRect(core::WindowHandle window, core::Rect& rect) {
    RECT r{};
    if (!::GetWindowRect(AsHwnd(window), &r)) {
        return false;
    }
    rect = FromRect(r);
    return true;
}

// Client coordinates: left and top are 0, so right and bottom are the width and height.
bool SystemWindowReader::ClientRect(core::WindowHandle window, core::Rect& rect) {
    RECT r{};
    if (!::GetClientRect(AsHwnd(window), &r)) {
        return false;
    }
    rect = FromRect(r);
    return true;
}

bool SystemWindowReader::LayeredAlpha(core::WindowHandle window, std::uint8_t& alpha) {
    BYTE value = 0;
    DWORD flags = 0;
    // The call also succeeds for a window that has only a color key; without LWA_ALPHA the value
    // says nothing about its opacity. It fails for windows drawn with UpdateLayeredWindow alone.
    if (!::GetLayeredWindowAttributes(AsHwnd(window), nullptr, &value, &flags) || !(flags & LWA_ALPHA)) {
        return false;
    }
    alpha = value;
    return true;
}

// Gives the window just below, or null after the lowest one.
core::WindowHandle SystemWindowReader::NextInZOrder(core::WindowHandle window) {
    return AsHandle(::GetWindow(AsHwnd(window), GW_HWNDNEXT));
}

std::uint32_t SystemWindowReader::ProcessId(core::WindowHandle window) {
    DWORD pid = 0;
    // No thread: the window has gone, and pid says nothing.
    return ::GetWindowThreadProcessId(AsHwnd(window), &pid) != 0 ? pid : 0;
}

bool SystemWindowReader::IsCloaked(core::WindowHandle window) {
    return ReadCloaked(AsHwnd(window));
}

bool SystemWindowReader::VisibleFrame(core::WindowHandle window, core::Rect& rect) {
    // Without the compositor (and on Wine) there is no answer: the window
    // rectangle stands.
    const std::optional<core::Rect> frame = ReadVisibleFrame(AsHwnd(window));
    if (!frame) {
        return false;
    }
    rect = *frame;
    return true;
}

core::WindowHandle SystemWindowReader::ChildOfClass(core::WindowHandle parent, std::u16string_view class_name) {
    // A search of the window manager's own tree: it sends the child's
    // process nothing, so a program that hangs cannot stall a pass.
    return AsHandle(
        ::FindWindowExW(AsHwnd(parent), nullptr, reinterpret_cast<const wchar_t*>(class_name.data()), nullptr));
}

}  // namespace ui
