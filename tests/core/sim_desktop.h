#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/desktop.h"
#include "core/process_name_source.h"
#include "core/shadow_bitmap.h"
#include "core/window_event_listener.h"

namespace core {

// What the layered-attributes query answers for a window.
enum class LayeredQuery {
    Fails,    // the call fails (not layered, or filled by a layered update)
    NoAlpha,  // the call succeeds without LWA_ALPHA (a colour key only)
    Alpha,    // the call succeeds with LWA_ALPHA and the window's constant alpha
};

// One top-level window of the simulated desktop.
struct SimWindow {
    WindowHandle Handle = 0;
    std::u16string ClassName{};
    std::u16string WindowText{};
    std::uint32_t Style = 0;
    std::uint32_t ExStyle = 0;
    Rect WindowRect{};  // screen coordinates
    Rect ClientRect{};  // client coordinates: (0, 0, width, height)
    LayeredQuery Layered = LayeredQuery::Fails;
    std::uint8_t LayeredAlpha = 255;
    bool Cloaked = false;
    std::optional<Rect> VisibleFrame{};  // what the system reports as the visible frame, if anything
    // Its z-order band: above 0 (the on-screen keyboard, the magnifier) no
    // strip can go beneath it; a placement there says yes and lands directly
    // above it instead.
    int Band = 0;
    // What the window asks of its corners; the system answers the query
    // with it only where the test lets it (SetCornerPreferencesReadable).
    CornerPreference Corners = CornerPreference::Default;
    bool Arranged = false;        // snapped to an edge or into a layout
    std::uint32_t ProcessId = 0;  // the process that owns it
    // The window that owns it, which it stays above in z-order; set at
    // creation or through SetOwner, never by hand.
    WindowHandle Owner = 0;
    // Placements of strips below it that the system refused or put above it
    // instead (a higher band), in this window's life.
    int PlacementsRefused = 0;
};

// What the engine did to one strip.
struct SimStripState {
    bool LookSet = false;
    StripLook Look;
    std::uint8_t Alpha = 0;
    std::uint32_t Color = 0;
    StripShape Shape;
    int AlphaChanges = 0;
    int ColorChanges = 0;
    int ShapeChanges = 0;
    int Placements = 0;  // refused ones included
};

// Totals over all strips since the last ResetCounters.
struct SimCounters {
    int StripsCreated = 0;
    int StripCreationsFailed = 0;
    int StripsClosed = 0;
    int StripsHidden = 0;  // calls to Hide, also of a strip hidden already
    int Placements = 0;    // refused ones included
    int AlphaChanges = 0;
    int ColorChanges = 0;
    // Rises of a strip's alpha, which fade it in; a new strip starts at 0.
    int FadesStarted = 0;
    int MonitorReads = 0;        // calls to Monitors
    int CornerQueries = 0;       // calls to WindowCornerPreference
    int ArrangementQueries = 0;  // calls to IsArranged
    int ProcessIdReads = 0;      // calls to ProcessId
    int ProgramNameReads = 0;    // calls to ExecutableName
};

// A child window that a top-level window of the simulation hosts (a packaged
// app's own window inside its frame).
struct SimChild {
    WindowHandle Handle = 0;
    std::u16string ClassName{};
    std::uint32_t ProcessId = 0;
};

// A desktop for the engine's and WinLister's tests: windows in z-order
// (topmost first) that the test arranges and alters at will. Strips made
// through CreateStrip are windows of it too, of the strip class, hidden until
// placed, and vanish when the engine drops them. A destroyed window fails
// every query, as a real one does between the enumeration and the placement.
// Like real Windows and unlike Wine, it can have windows of a higher z-order
// band and a quota of strip windows, and it has monitors (one of 1920 x 1080
// at 96 DPI unless the test says otherwise), rounded corners and the system's
// animation and high-contrast settings. As Windows 11 does, it refuses to say
// what a window asks of its corners, unless a test models a system that will.
//
// Its z-order keeps the rules of real Windows that Wine does not show:
// topmost windows (WS_EX_TOPMOST) lie above all others; a window placed
// directly below a topmost window becomes topmost, and placed below one that
// is not it stops being topmost; a window that stops being topmost goes to
// the top of the others; owned windows lie above their owner and move with
// it, all of them taking the flag of where their owner lands; destroying a
// window destroys the windows it owns. A test that edits ExStyle's topmost
// bit by hand gets a window that keeps its place.
class SimDesktop final : public Desktop, public ListenerReader, public ProcessNameSource {
public:
    // The engine's own process, whose windows its strips are; and the
    // desktop window, the parent of every window here.
    static constexpr std::uint32_t kOwnProcessId = 0x5B;
    static constexpr WindowHandle kDesktopWindow = 0x10010;

    SimDesktop() = default;
    SimDesktop(const SimDesktop&) = delete;
    SimDesktop& operator=(const SimDesktop&) = delete;
    ~SimDesktop() override;

    // Arranging the scene. A handle may be used once at a time.
    SimWindow& AddWindow(const SimWindow& window);  // at the bottom of the z-order
    // On top of the windows that are topmost as it is or not, as a new window comes.
    SimWindow& AddWindowOnTop(const SimWindow& window);
    // With the windows it owns.
    void DestroyWindow(WindowHandle window);
    // Restacks window (and what it owns) directly below above, taking above's
    // topmost flag; an owned window stops directly above its owner. Placing a
    // window against one it owns changes nothing.
    void StackBelow(WindowHandle window, WindowHandle above);
    // Restacks window directly above below, taking below's topmost flag.
    void StackAbove(WindowHandle window, WindowHandle below);
    // Brings window to the top of its band (topmost or not), its owners and
    // their owned windows with it, as activating it does.
    void Raise(WindowHandle window);
    // "Always on top" on: to the very top. Off: to the top of the windows
    // that are not topmost, below every topmost one.
    void SetTopmost(WindowHandle window, bool topmost);
    // A new owner (0: none). Given one, the window and what it owns go
    // directly above it; losing it, the window stays where it is. An owner
    // that the window owns itself, directly or not, is refused (false).
    bool SetOwner(WindowHandle window, WindowHandle owner);
    // What of the z-order rules above the current order breaks; empty when none.
    std::string ZOrderRuleBroken() const;
    void SetForeground(WindowHandle window) { fForeground = window; }
    // Placements of strips below target fail from now on.
    void RefusePlacementsBelow(WindowHandle target) { fRefusedTargets.insert(target); }
    void AllowPlacementsBelow(WindowHandle target) { fRefusedTargets.erase(target); }
    // The next count strip creations fail (no window to be had).
    void FailStripCreations(int count) { fFailingStripCreations = count; }
    int PendingStripCreationFailures() const { return fFailingStripCreations; }
    // Strip creations fail while this many strips live (the process's
    // window quota); closing one leaves room for another.
    void SetStripQuota(std::size_t live_strips_max) { fStripQuota = live_strips_max; }
    void ClearStripQuota() { fStripQuota.reset(); }
    // The screen and the system's look.
    void SetMonitors(std::vector<Monitor> monitors) { fMonitors = std::move(monitors); }
    void SetCornerRadius(std::int32_t radius_at_96) { fCornerRadius = radius_at_96; }
    // A system that tells each window's wish for its corners (no Windows
    // does so far); off, the query fails.
    void SetCornerPreferencesReadable(bool readable) { fCornerPreferencesReadable = readable; }
    bool CornerPreferencesReadable() const { return fCornerPreferencesReadable; }
    void SetClientAreaAnimation(bool on) { fClientAreaAnimation = on; }
    void SetHighContrast(bool on) { fHighContrast = on; }
    // The executable name of a process (empty: the system refuses to tell).
    void SetProgram(std::uint32_t pid, std::u16string name) { fPrograms[pid] = std::move(name); }
    // A child window of parent, after its other children; it goes with its parent.
    void AddChild(WindowHandle parent, const SimChild& child) { fChildren[parent].push_back(child); }
    void RemoveChildren(WindowHandle parent) { fChildren.erase(parent); }
    // Runs before each window of an enumeration is visited.
    std::function<void(WindowHandle)> BeforeVisit;
    // Runs after each enumeration, before the engine looks at the windows.
    std::function<void()> AfterEnumeration;
    // The system's events for what the engine does to its strips (made,
    // placed, hidden, closed), as the system raises them: event, window.
    std::function<void(std::uint32_t, WindowHandle)> StripEvent;

    // Looking at it.
    // The window's data, to read or change; valid while the window exists.
    SimWindow& Window(WindowHandle window);
    bool IsShown(WindowHandle window) const;
    std::vector<WindowHandle> ZOrder() const;
    // Live strips, topmost first.
    std::vector<WindowHandle> Strips() const;
    const SimStripState& Strip(WindowHandle strip) const;
    const SimCounters& Counters() const { return fCounters; }
    void ResetCounters() { fCounters = {}; }
    // The strip's pixels as it shows them where it was placed: drawn with
    // its look, colour and shape at the size of its window.
    Bitmap StripImage(WindowHandle strip) const;
    // Alpha, colour or placement before the look was set, a second look, or
    // a placement whose shape is not of the strip's new size: the strip would
    // draw with the wrong shape. Never reset.
    int LookMisuses() const { return fLookMisuses; }

    // WindowReader
    WindowHandle ForegroundWindow() override { return fForeground; }
    void EnumerateTopLevelWindows(const std::function<void(WindowHandle)>& visit) override;
    std::size_t ClassName(WindowHandle window, std::span<char16_t> buffer) override;
    std::size_t WindowText(WindowHandle window, std::span<char16_t> buffer) override;
    std::uint32_t Style(WindowHandle window) override;
    std::uint32_t ExStyle(WindowHandle window) override;
    bool WindowRect(WindowHandle window, Rect& rect) override;
    bool ClientRect(WindowHandle window, Rect& rect) override;
    bool LayeredAlpha(WindowHandle window, std::uint8_t& alpha) override;
    WindowHandle NextInZOrder(WindowHandle window) override;
    std::uint32_t ProcessId(WindowHandle window) override;
    WindowHandle ChildOfClass(WindowHandle parent, std::u16string_view class_name) override;
    // ProcessNameSource
    std::u16string ExecutableName(std::uint32_t pid) override;
    // Desktop
    bool IsCloaked(WindowHandle window) override;
    bool VisibleFrame(WindowHandle window, Rect& rect) override;
    // Desktop
    std::span<const Monitor> Monitors() override;
    std::int32_t SystemCornerRadius() override { return fCornerRadius; }
    bool ClientAreaAnimation() override { return fClientAreaAnimation; }
    bool HighContrast() override { return fHighContrast; }
    std::optional<CornerPreference> WindowCornerPreference(WindowHandle window) override;
    bool IsArranged(WindowHandle window) override;
    std::unique_ptr<ShadowStrip> CreateStrip() override;
    bool PlaceStripBelow(ShadowStrip& strip, WindowHandle target, const Rect& bounds) override;
    // ListenerReader
    WindowHandle DesktopWindow() override { return kDesktopWindow; }
    bool IsTopLevel(WindowHandle window) override { return Lookup(window) != nullptr; }
    std::uint32_t OwnProcessId() override { return kOwnProcessId; }

private:
    friend class SimStrip;

    struct Entry {
        SimWindow window;
        std::optional<SimStripState> strip;
        std::size_t z = 0;  // position in fZOrder
    };

    // Where Restack puts a window.
    enum class Where { Top, Below, Above, TopmostOn, TopmostOff };

    Entry* Lookup(WindowHandle window) const;
    // A new window on top of its band, or at the bottom of it.
    Entry& Insert(const SimWindow& window, bool on_top);
    // The window and the windows it owns, directly or not, in z-order, the
    // window itself last.
    std::vector<WindowHandle> GroupOf(WindowHandle window) const;
    std::size_t TopmostCount() const;
    void Restack(WindowHandle window, Where where, WindowHandle relative);
    std::unique_ptr<Entry> Unlink(WindowHandle window);
    void Renumber(std::size_t from);
    // Calls from a strip object, with its window (null once destroyed).
    void OnStripLook(Entry* strip, const core::StripLook& look);
    void OnStripAlpha(Entry* strip, std::uint8_t alpha);
    void OnStripColor(Entry* strip, std::uint32_t color);
    void OnStripShape(Entry* strip, const core::StripShape& shape);
    void OnStripHide(Entry* strip);
    void OnStripClosed(WindowHandle strip);
    void RaiseStripEvent(std::uint32_t event, WindowHandle strip) const;

    std::vector<std::unique_ptr<Entry>> fZOrder;
    std::unordered_map<std::uint32_t, std::u16string> fPrograms;
    std::unordered_map<WindowHandle, std::vector<SimChild>> fChildren;
    std::unordered_map<WindowHandle, Entry*> fByHandle;
    // The engine asks several things of one window in a row.
    mutable Entry* fLast = nullptr;
    // Counts changes of the z-order (and so of the set of windows): a pointer
    // to an entry taken under the same count is still good.
    std::uint64_t fLayout = 0;
    std::vector<WindowHandle> fSnapshot;
    std::set<WindowHandle> fRefusedTargets;
    WindowHandle fForeground = 0;
    // Far from the handles that the tests pick for their windows.
    WindowHandle fNextStrip = 0x70000000;
    SimCounters fCounters;
    int fLookMisuses = 0;
    int fFailingStripCreations = 0;
    std::optional<std::size_t> fStripQuota;
    // Windows that have an owner: none, and moves need not look for owned windows.
    std::size_t fOwnedWindows = 0;
    std::vector<Monitor> fMonitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96}};
    std::int32_t fCornerRadius = 0;
    bool fCornerPreferencesReadable = false;
    bool fClientAreaAnimation = true;
    bool fHighContrast = false;
};

}  // namespace core
