#include "core/window_event_listener.h"

#include <array>

#include "core/window_rules.h"

namespace core {

namespace {

using K = WindowEventKind;

// Kept narrow: a wide range would wake the listener for every selection and
// focus change inside other programs. Location changes come for the cursor
// and every caret too; they are dropped at the first look.
constexpr winevent::Range kHooked[] = {
    {winevent::SystemForeground, winevent::SystemForeground},
    {winevent::SystemMoveSizeStart, winevent::SystemMoveSizeEnd},
    {winevent::SystemMinimizeStart, winevent::SystemMinimizeEnd},
    {winevent::ObjectCreate, winevent::ObjectReorder},  // create, destroy, show, hide, restack
    {winevent::ObjectLocationChange, winevent::ObjectLocationChange},
    {winevent::ObjectCloaked, winevent::ObjectUncloaked},
};

bool KindOf(std::uint32_t event, K& kind) {
    switch (event) {
        case winevent::SystemForeground: kind = K::Foreground; return true;
        case winevent::SystemMoveSizeStart: kind = K::MoveSizeStart; return true;
        case winevent::SystemMoveSizeEnd: kind = K::MoveSizeEnd; return true;
        case winevent::SystemMinimizeStart: kind = K::MinimizeStart; return true;
        case winevent::SystemMinimizeEnd: kind = K::MinimizeEnd; return true;
        case winevent::ObjectCreate: kind = K::Create; return true;
        case winevent::ObjectDestroy: kind = K::Destroy; return true;
        case winevent::ObjectShow: kind = K::Show; return true;
        case winevent::ObjectHide: kind = K::Hide; return true;
        case winevent::ObjectReorder: kind = K::Reorder; return true;
        case winevent::ObjectLocationChange: kind = K::Location; return true;
        case winevent::ObjectCloaked: kind = K::Cloaked; return true;
        case winevent::ObjectUncloaked: kind = K::Uncloaked; return true;
        default: return false;
    }
}

constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kHashPrime = 0x100000001b3ULL;

}  // namespace

WindowEventListener::WindowEventListener(ListenerReader& reader, const ShadowSettings& rules)
    : fReader(reader), fRules(rules) {}

std::span<const winevent::Range> WindowEventListener::Hooked() { return kHooked; }

std::uint32_t WindowEventListener::Hear(std::uint32_t event, WindowHandle window, std::int32_t object,
                                        std::int32_t child) {
    K kind{};
    if (!KindOf(event, kind)) {
        return 0;
    }
    if (kind == K::Reorder) {
        // The system names the window whose children moved: for top-level
        // windows the desktop, not the window that moved.
        return window != 0 && window == fReader.DesktopWindow() ? HearRestack() : 0;
    }
    WindowEventFacts facts;
    facts.Kind = kind;
    facts.WholeWindow = window != 0 && object == winevent::ObjectWindow && child == winevent::ChildSelf;
    if (facts.WholeWindow) {
        facts.KnownIrrelevant = fIrrelevant.Contains(window);
        std::array<char16_t, ClassNameCapacity> name{};
        const std::size_t length = fReader.ClassName(window, name);
        facts.Exists = length > 0;
        if (facts.Exists) {
            const std::u16string_view class_name(name.data(), length);
            facts.TopLevel = fReader.IsTopLevel(window);
            facts.OwnProcess = fReader.ProcessId(window) == fReader.OwnProcessId();
            facts.OurStrip = facts.OwnProcess && SameClassName(class_name, StripClassName);
            const std::uint32_t shown = kind == K::Create ? style::Visible : 0;
            facts.CouldCarryShadow =
                MayAcceptWindow(class_name, fReader.Style(window) | shown, fReader.ExStyle(window), fRules);
        }
    }
    const EventVerdict verdict = FilterWindowEvent(facts);
    fIrrelevant.Apply(verdict.Remember, window);
    return verdict.News;
}

std::uint32_t WindowEventListener::HearRestack() {
    // Proves no delivery: the engine's own placements raise it too.
    const std::uint64_t stack = StackWhereShadowsAre();
    const bool changed = !fStackKnown || stack != fStack;
    fStack = stack;
    fStackKnown = true;
    return changed ? news::Change : 0;
}

std::uint64_t WindowEventListener::StackWhereShadowsAre() {
    std::uint64_t hash = kHashStart;
    bool reached = false;
    const std::uint32_t own = fReader.OwnProcessId();
    std::array<char16_t, ClassNameCapacity> name{};
    fReader.EnumerateTopLevelWindows([&](WindowHandle window) {
        const std::uint32_t style = fReader.Style(window);
        if ((style & style::Visible) == 0) {
            return;
        }
        const bool ours = fReader.ProcessId(window) == own;
        if (!reached || ours) {
            const std::u16string_view class_name(name.data(), fReader.ClassName(window, name));
            if (ours && SameClassName(class_name, StripClassName)) {
                return;  // the engine's own doing
            }
            if (!reached && !MayAcceptWindow(class_name, style, fReader.ExStyle(window), fRules)) {
                return;  // above every shadow: a tooltip, a menu, the taskbar
            }
            reached = true;
        }
        hash = (hash ^ window) * kHashPrime;
    });
    return hash;
}

}  // namespace core
