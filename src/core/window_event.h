#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/window_reader.h"

namespace core {

// The system's window events that the engine listens to, by meaning.
enum class WindowEventKind : std::uint8_t {
    Foreground,
    MinimizeStart,
    MinimizeEnd,
    MoveSizeStart,  // the user starts dragging or sizing a window
    MoveSizeEnd,
    Create,
    Destroy,
    Show,
    Hide,
    Location,  // moved or sized; also carets and the cursor
    Reorder,   // the children of a window restacked: the desktop's, for top-level windows
    Cloaked,
    Uncloaked,
};

// What the engine hears from the listener: bits, gathered between two waits.
namespace news {
inline constexpr std::uint32_t Change = 1;      // a window may have come, gone or changed
inline constexpr std::uint32_t Foreground = 2;  // another window came to the foreground
inline constexpr std::uint32_t Location = 4;    // a window that may carry a shadow moved
// The system reports what Wine withholds (shows, hides, the foreground):
// its events can be trusted to announce changes. Never wakes the engine.
inline constexpr std::uint32_t Delivered = 8;
inline constexpr std::uint32_t WakeMask = Change | Foreground | Location;
}  // namespace news

// What the listener knows, as the event arrives, of the window it names; the
// window may be gone by then (destroy and hide events come late).
struct WindowEventFacts {
    WindowEventKind Kind = WindowEventKind::Create;
    bool WholeWindow = false;  // about a window itself, not a caret, the cursor or a part of it
    bool Exists = false;
    bool TopLevel = false;
    bool OurStrip = false;     // moved by the engine itself
    bool OwnProcess = false;   // ours: what Wine tells a process of itself proves nothing of others
    // By the rules, as it stands (for a creation: once it shows).
    bool CouldCarryShadow = false;
    // Seen earlier as a window that never carries a shadow (a tooltip, an
    // IME window): its later events, when it may be gone, mean nothing.
    bool KnownIrrelevant = false;
};

struct EventVerdict {
    std::uint32_t News = 0;  // for the engine; wakes it when any bit of news::WakeMask is set
    enum class Memory : std::uint8_t { Keep, Irrelevant, Forget } Remember = Memory::Keep;
};

// Which events wake the engine. Programs make and destroy tooltips and IME
// windows all the time, and carets and the cursor move at mouse rate: only
// a window that may carry a shadow, or one that may lose its shadow, is news.
EventVerdict FilterWindowEvent(const WindowEventFacts& facts);

// The last windows the listener found irrelevant, so that their hide and
// destroy events, which come when the window may be gone, can be dropped.
// Bounded: the oldest is forgotten first, and a forgotten window's events
// merely wake the engine for a pass that finds nothing.
class IrrelevantWindows {
public:
    bool Contains(WindowHandle window) const;
    void Remember(WindowHandle window);
    void Forget(WindowHandle window);
    void Apply(EventVerdict::Memory memory, WindowHandle window);

private:
    static constexpr std::size_t kCapacity = 256;
    std::array<WindowHandle, kCapacity> fWindows{};
    std::size_t fNext = 0;
};


}  // namespace core
