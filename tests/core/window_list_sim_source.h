#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/window_list_source.h"

namespace core {

// One top-level window as WinLister's tests arrange it.
struct SimListedWindow {
    WindowHandle Handle = 0;
    std::u16string ClassName{};
    std::u16string WindowText{};
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
    Rect WindowRect{};  // screen coordinates
    Rect ClientRect{};  // client coordinates: (0, 0, width, height)
};

// A desktop for WinLister's model: windows in z-order, topmost first. A
// destroyed window fails every query, as a real one does when it goes in the
// middle of an enumeration.
class SimWindowListSource final : public WindowListSource {
public:
    // At the bottom of the z-order. A handle may be used once at a time.
    SimListedWindow& AddWindow(const SimListedWindow& window) { return Insert(window, fWindows.end()); }
    SimListedWindow& AddWindowOnTop(const SimListedWindow& window) { return Insert(window, fWindows.begin()); }
    void DestroyWindow(WindowHandle window) {
        fWindows.remove_if([window](const SimListedWindow& w) { return w.Handle == window; });
    }
    // The window's data, to read or change; valid while the window exists.
    SimListedWindow& Window(WindowHandle window) {
        if (SimListedWindow* w = Lookup(window)) {
            return *w;
        }
        throw std::logic_error("Window: no such window");
    }
    // Runs before each window of an enumeration is visited.
    std::function<void(WindowHandle)> BeforeVisit;

    // WindowListSource
    void EnumerateTopLevelWindows(const std::function<void(WindowHandle)>& visit) override {
        // Like the real enumeration, take the list first: the visitor may meet
        // windows that are gone by the time it gets to them.
        std::vector<WindowHandle> snapshot;
        for (const SimListedWindow& w : fWindows) {
            snapshot.push_back(w.Handle);
        }
        for (const WindowHandle window : snapshot) {
            if (BeforeVisit) {
                BeforeVisit(window);
            }
            visit(window);
        }
    }
    std::size_t ClassName(WindowHandle window, std::span<char16_t> buffer) override {
        const SimListedWindow* w = Lookup(window);
        return w != nullptr ? Copy(w->ClassName, buffer) : 0;
    }
    std::size_t WindowText(WindowHandle window, std::span<char16_t> buffer) override {
        const SimListedWindow* w = Lookup(window);
        return w != nullptr ? Copy(w->WindowText, buffer) : 0;
    }
    std::uint32_t Style(WindowHandle window) override {
        const SimListedWindow* w = Lookup(window);
        return w != nullptr ? w->Style : 0;
    }
    std::uint32_t ExStyle(WindowHandle window) override {
        const SimListedWindow* w = Lookup(window);
        return w != nullptr ? w->ExStyle : 0;
    }
    bool WindowRect(WindowHandle window, Rect& rect) override {
        const SimListedWindow* w = Lookup(window);
        if (w == nullptr) {
            return false;
        }
        rect = w->WindowRect;
        return true;
    }
    bool ClientRect(WindowHandle window, Rect& rect) override {
        const SimListedWindow* w = Lookup(window);
        if (w == nullptr) {
            return false;
        }
        rect = w->ClientRect;
        return true;
    }

private:
    SimListedWindow& Insert(const SimListedWindow& window, std::list<SimListedWindow>::iterator at) {
        if (Lookup(window.Handle) != nullptr) {
            throw std::logic_error("a window with this handle exists already");
        }
        return *fWindows.insert(at, window);
    }
    SimListedWindow* Lookup(WindowHandle window) {
        const auto it = std::find_if(fWindows.begin(), fWindows.end(),
                                     [window](const SimListedWindow& w) { return w.Handle == window; });
        return it != fWindows.end() ? &*it : nullptr;
    }
    // As the platform does: cut to the buffer, terminated.
    static std::size_t Copy(const std::u16string& text, std::span<char16_t> buffer) {
        if (buffer.empty()) {
            return 0;
        }
        const std::size_t n = std::min(text.size(), buffer.size() - 1);
        std::copy_n(text.begin(), n, buffer.begin());
        buffer[n] = u'\0';
        return n;
    }

    std::list<SimListedWindow> fWindows;
};

}  // namespace core
