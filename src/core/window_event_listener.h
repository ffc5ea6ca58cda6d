#pragma once

#include <cstdint>
#include <span>

#include "core/shadow_settings.h"
#include "core/window_event.h"
#include "core/window_reader.h"

namespace core {

// The system's window events by number and the objects they name, as the
// system's event hook hands them over: the listener reads them as they come,
// so that the program and the model of Windows take the same path.
namespace winevent {
inline constexpr std::uint32_t SystemForeground = 0x0003;
inline constexpr std::uint32_t SystemMoveSizeStart = 0x000A;
inline constexpr std::uint32_t SystemMoveSizeEnd = 0x000B;
inline constexpr std::uint32_t SystemMinimizeStart = 0x0016;
inline constexpr std::uint32_t SystemMinimizeEnd = 0x0017;
inline constexpr std::uint32_t ObjectCreate = 0x8000;
inline constexpr std::uint32_t ObjectDestroy = 0x8001;
inline constexpr std::uint32_t ObjectShow = 0x8002;
inline constexpr std::uint32_t ObjectHide = 0x8003;
inline constexpr std::uint32_t ObjectReorder = 0x8004;
inline constexpr std::uint32_t ObjectLocationChange = 0x800B;
inline constexpr std::uint32_t ObjectCloaked = 0x8017;
inline constexpr std::uint32_t ObjectUncloaked = 0x8018;

inline constexpr std::int32_t ObjectWindow = 0;  // the window itself
inline constexpr std::int32_t ObjectClient = -4;
inline constexpr std::int32_t ObjectCaret = -8;
inline constexpr std::int32_t ObjectCursor = -9;
inline constexpr std::int32_t ChildSelf = 0;

struct Range {
    std::uint32_t First;
    std::uint32_t Last;
};
}  // namespace winevent

// What the listener reads of the system as an event comes, besides the
// windows themselves.
class ListenerReader : public virtual WindowReader {
public:
    // The desktop window: the parent of every top-level window, which the
    // system names when it restacks them.
    virtual WindowHandle DesktopWindow() = 0;
    virtual bool IsTopLevel(WindowHandle window) = 0;
    // This process's id: its strips are moved by the engine itself.
    virtual std::uint32_t OwnProcessId() = 0;
};

// Hears the system's window events and tells the engine which are news: one
// window that may gain, lose or move a shadow, or the focus moving. Programs
// make tooltips all the time and the cursor and carets move at mouse rate,
// so what it drops must cost next to nothing. It runs on the listener's
// thread alone and reads the system only through its reader.
class WindowEventListener {
public:
    // `rules` say which windows may carry a shadow; they must outlive it
    // unchanged.
    WindowEventListener(ListenerReader& reader, const ShadowSettings& rules);

    // Every event to hook, for the listener's whole life.
    static std::span<const winevent::Range> Hooked();

    // An event as the system raises it; the news it brings (news:: bits, 0
    // when it is dropped).
    std::uint32_t Hear(std::uint32_t event, WindowHandle window, std::int32_t object, std::int32_t child);

private:
    std::uint32_t HearRestack();
    // The visible windows other than our strips in z-order, from the topmost
    // that may carry a shadow down: a tooltip or a menu shown above them all,
    // or a hidden window moved, leaves it as it was.
    std::uint64_t StackWhereShadowsAre();

    ListenerReader& fReader;
    const ShadowSettings& fRules;
    IrrelevantWindows fIrrelevant;
    std::uint64_t fStack = 0;
    bool fStackKnown = false;
};

}  // namespace core
