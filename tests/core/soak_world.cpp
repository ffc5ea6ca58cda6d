#include "tests/core/soak_world.h"

#include <array>
#include <optional>

#include "core/placement_retry.h"
#include "core/text_compare.h"
#include "core/visible_window_item_list.h"
#include "core/window_rules.h"
#include "tests/core/shadow_invariant.h"
#include "tests/core/sim_desktop.h"

namespace core {

namespace {

constexpr std::size_t kSlots = 20;
constexpr std::size_t kForeignSlots = 8;
constexpr std::uint32_t kExTopmost = 0x00000008;
constexpr std::uint32_t kExToolWindow = 0x00000080;
constexpr std::uint32_t kStateBits = style::Visible | style::Minimize | style::Maximize;
// Passes a settle may take before the desktop counts as never still.
constexpr int kSettlePasses = 64;

struct StyleRow {
    std::u16string_view ClassName;
    std::uint32_t Style;
    std::uint32_t ExStyle;
};

// Accepted and refused by the default rules, with and without a thin frame.
constexpr std::array<StyleRow, 8> kStyles = {{
    {u"Notepad", 0x14CF0000, 0},              // sizable
    {u"#32770", 0x94C80000, 0},               // fixed dialog: a thin frame
    {u"Notepad", 0x14CF0000, kExToolWindow},  // a tool window
    {u"Popup", 0x94000000, 0},                // frameless: refused
    {u"Notepad", 0x16CF0000, 0},              // sizable, clipping its children
    {u"Notepad", 0x14800000, 0},              // a border only: refused
    {u"DV2ControlHost", 0x96000000, 0},       // frameless, on the include list
    {u"Notepad", 0x94C00000, 0},              // a captioned popup
}};

const std::array<std::vector<Monitor>, 4> kLayouts = {{
    {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96}},
    {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 96}, {{1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, 144}},
    {{{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, 96},
     {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 120},
     {{1920, -200, 3840, 880}, {1920, -200, 3840, 840}, 192}},
    {{{0, 0, 3840, 2160}, {0, 0, 3840, 2100}, 192}},
}};

// The processes whose windows the soak makes, and the program each runs as;
// the last one's name cannot be read.
constexpr std::array<std::u16string_view, 5> kPrograms = {u"one.exe", u"two.exe", u"three.exe", u"four.exe", u""};
constexpr std::uint32_t kFirstProcessId = 0x100;

WindowHandle SlotHandle(std::size_t slot) {
    return 0x1000 + 0x10 * static_cast<WindowHandle>(slot);
}
WindowHandle ForeignHandle(std::size_t slot) {
    return 0x5000 + 0x10 * static_cast<WindowHandle>(slot);
}

class SoakWorld {
public:
    explicit SoakWorld(const SoakSetup& setup) : fSettings(CompareTextOrdinalIgnoreCase) {
        SetDefaultSettings(fSettings);
        fSettings.PauseFullScreen = setup.PauseFullScreen;
        fSettings.ShadowOffsetX = setup.OffsetX;
        fSettings.ShadowOffsetY = setup.OffsetY;
        if (setup.ProgramRules) {
            // An empty line and a name that differs only in case, as users write them.
            fSettings.ExcludePrograms.SetText(u"two.exe\r\n\r\nFOUR.EXE\r\n");
            fSettings.IncludePrograms.SetText(u"three.exe\r\n");
        }
        for (std::size_t p = 0; p < kPrograms.size(); ++p) {
            if (!kPrograms[p].empty()) {
                fDesktop.SetProgram(kFirstProcessId + static_cast<std::uint32_t>(p), std::u16string(kPrograms[p]));
            }
        }
        fList.emplace(fDesktop, fSettings, &fDesktop);
    }

    // False when a check failed; the message says what.
    bool Apply(const SoakEvent& e, std::string& message);
    std::size_t Passes() const { return fPasses; }
    std::size_t PausedChecks() const { return fPausedChecks; }
    std::size_t ProgramRuledChecks() const { return fProgramRuledChecks; }

private:
    bool Exists(WindowHandle h) {
        Rect r;
        return fDesktop.WindowRect(h, r);
    }
    std::vector<WindowHandle> Live() {
        std::vector<WindowHandle> live;
        for (std::size_t s = 0; s < kSlots; ++s) {
            if (Exists(SlotHandle(s))) {
                live.push_back(SlotHandle(s));
            }
        }
        return live;
    }
    WindowHandle Pick(std::int32_t n) {
        const auto live = Live();
        return live.empty() ? 0 : live[static_cast<std::size_t>(n) % live.size()];
    }
    WindowHandle PickForeign(std::int32_t n) {
        std::vector<WindowHandle> live;
        for (std::size_t s = 0; s < kForeignSlots; ++s) {
            if (Exists(ForeignHandle(s))) {
                live.push_back(ForeignHandle(s));
            }
        }
        return live.empty() ? 0 : live[static_cast<std::size_t>(n) % live.size()];
    }
    std::size_t SlotOfHandle(WindowHandle h) const { return static_cast<std::size_t>((h - 0x1000) / 0x10); }

    // Moves the window as a program does, its client area and frame along.
    void SetRect(WindowHandle h, const Rect& r);
    // One pass; true when it changed anything.
    bool Pass();
    bool Settle(std::string& message);
    // Notes the windows that have gone since the last call.
    void NoteDestroyed();

    // A toggle goes back to the usual state always, away from it one time in
    // three: a desktop mostly shows its windows.
    static bool Toward(const SoakEvent& e, bool back_to_usual) { return back_to_usual || e.b % 3 == 0; }
    void Create(const SoakEvent& e);
    void Minimize(WindowHandle h);
    void Maximize(WindowHandle h);
    // Snapped to one half of its monitor's work area, or back to where it was.
    void Snap(WindowHandle h, bool right_half);

    SimDesktop fDesktop;
    ShadowSettings fSettings;
    std::optional<TVisibleWindowItemList> fList;
    std::size_t fPasses = 0;
    // Passes that walked the windows: one that held every shadow back for a
    // full-screen program saw nothing come or go.
    std::size_t fWalks = 0;
    std::size_t fPausedChecks = 0;
    std::size_t fProgramRuledChecks = 0;
    std::array<bool, kSlots> fAlive{};
    std::array<std::optional<std::size_t>, kSlots> fGoneAtPass{};
    std::array<int, kSlots> fRefusedLast{};    // the live window's refusals as last seen
    std::array<int, kSlots> fRefusedBefore{};  // those of the window that had the handle last
    std::array<Rect, kSlots> fRestore{};       // the normal rectangle of a minimized or maximized window
    std::array<Rect, kSlots> fUnsnapped{};     // where a snapped window was before
    std::array<bool, kSlots> fFramed{};        // the system reports a visible frame
    std::array<bool, kSlots> fThin{};          // a thin-framed dialog
    bool fFailedSinceSettle = false;
    bool fHighContrast = false;
};

void SoakWorld::SetRect(WindowHandle h, const Rect& r) {
    SimWindow& w = fDesktop.Window(h);
    const std::size_t slot = SlotOfHandle(h);
    w.WindowRect = r;
    const std::int32_t slack_x = fThin[slot] ? 6 : 16;
    const std::int32_t slack_y = fThin[slot] ? 29 : 39;
    w.ClientRect = {0, 0, std::max<std::int32_t>(0, static_cast<std::int32_t>(r.Width()) - slack_x),
                    std::max<std::int32_t>(0, static_cast<std::int32_t>(r.Height()) - slack_y)};
    if (fFramed[slot]) {
        w.VisibleFrame = Rect{r.left + 7, r.top, r.right - 7, r.bottom - 7};
    } else {
        w.VisibleFrame.reset();
    }
    if ((w.Style & (style::Minimize | style::Maximize)) == 0) {
        fRestore[slot] = r;
    }
}

void SoakWorld::NoteDestroyed() {
    for (std::size_t s = 0; s < kSlots; ++s) {
        const bool alive = Exists(SlotHandle(s));
        if (fAlive[s] && !alive) {
            fGoneAtPass[s] = fWalks;
            fRefusedBefore[s] = fRefusedLast[s];
            // A refusal belongs to the window, not to its handle.
            fDesktop.AllowPlacementsBelow(SlotHandle(s));
        }
        fAlive[s] = alive;
        if (alive) {
            fRefusedLast[s] = fDesktop.Window(SlotHandle(s)).PlacementsRefused;
        }
    }
}

bool SoakWorld::Pass() {
    const bool changed = fList->Update();
    ++fPasses;
    if (fList->PausedFor() == 0) {
        ++fWalks;
    }
    return changed;
}

bool SoakWorld::Settle(std::string& message) {
    // Strip creations that fail are used up by the passes that ask for strips;
    // a failure nobody asked for ends with the system's recovery.
    for (int pass = 0; pass < 8 && fDesktop.PendingStripCreationFailures() > 0; ++pass) {
        Pass();
    }
    fDesktop.FailStripCreations(0);
    fFailedSinceSettle = false;
    bool still = false;
    for (int pass = 0; pass < kSettlePasses && !still; ++pass) {
        still = !Pass();
    }
    NoteDestroyed();
    if (!still) {
        message = "unsettled: the engine still changed things after " + std::to_string(kSettlePasses) + " passes";
        return false;
    }
    if (FullScreenProgramInFront(fDesktop, fSettings)) {
        ++fPausedChecks;
    }
    if (ProgramRuledWindows(fDesktop, fSettings) > 0) {
        ++fProgramRuledChecks;
    }
    message = CheckShadowInvariant(fDesktop, fSettings);
    return message.empty();
}

void SoakWorld::Create(const SoakEvent& e) {
    std::vector<std::size_t> free;
    for (std::size_t s = 0; s < kSlots; ++s) {
        // A handle may come back at once, before any pass has seen its window
        // gone; except that of a window the system refused, which to the
        // engine would still be the one it gave up on (a pass that held the
        // shadows back for a full-screen program sees nothing go).
        if (!fAlive[s] && (fRefusedBefore[s] == 0 || (fGoneAtPass[s] && fWalks > *fGoneAtPass[s]))) {
            free.push_back(s);
        }
    }
    if (free.empty()) {
        return;
    }
    const std::size_t slot = free[static_cast<std::size_t>(e.a) % free.size()];
    SoakRandom f(static_cast<std::uint64_t>(e.e));
    const StyleRow& row = kStyles[static_cast<std::size_t>(f.In(0, kStyles.size() - 1))];
    SimWindow w;
    w.Handle = SlotHandle(slot);
    w.ClassName = row.ClassName;
    w.Style = row.Style;
    w.ExStyle = row.ExStyle | (f.In(0, 5) == 0 ? kExTopmost : 0u);
    w.Band = f.In(0, 39) == 0 ? 1 : 0;
    if (f.In(0, 5) == 0) {
        w.Style &= ~style::Visible;
    }
    w.Corners = static_cast<CornerPreference>(f.In(0, 3));
    if (f.In(0, 4) == 0) {
        w.Owner = Pick(f.In(0, 1 << 20));
    }
    fThin[slot] = row.Style == 0x94C80000;
    fFramed[slot] = f.In(0, 2) == 0;
    fDesktop.AddWindowOnTop(w);
    fAlive[slot] = true;
    fGoneAtPass[slot].reset();
    SetRect(w.Handle, {e.b, e.c, e.b + e.d, e.c + f.In(90, 900)});
    if (f.In(0, 2) == 0) {
        // Made at one place, moved at once, before the engine looks.
        const std::int32_t x = f.In(-400, 2400), y = f.In(-300, 1200);
        SetRect(w.Handle, {x, y, x + f.In(120, 1200), y + f.In(90, 900)});
    }
    if (f.In(0, 1) == 0) {
        fDesktop.SetForeground(w.Handle);
    }
    // Drawn last, so that the windows of the table's cases stay as they were.
    fDesktop.Window(w.Handle).ProcessId = kFirstProcessId + static_cast<std::uint32_t>(f.In(0, kPrograms.size() - 1));
}

void SoakWorld::Minimize(WindowHandle h) {
    SimWindow& w = fDesktop.Window(h);
    const std::size_t slot = SlotOfHandle(h);
    if ((w.Style & style::Minimize) != 0) {
        w.Style &= ~style::Minimize;
        SetRect(h, fRestore[slot]);
        return;
    }
    w.Style = (w.Style | style::Minimize) & ~style::Maximize;
    SetRect(h, {-32000, -32000, -31840, -31972});
}

void SoakWorld::Maximize(WindowHandle h) {
    SimWindow& w = fDesktop.Window(h);
    const std::size_t slot = SlotOfHandle(h);
    if ((w.Style & style::Maximize) != 0) {
        w.Style &= ~style::Maximize;
        SetRect(h, fRestore[slot]);
        return;
    }
    const auto monitors = fDesktop.Monitors();
    const auto at = MonitorOf(w.WindowRect, monitors).value_or(0);
    w.Style = (w.Style | style::Maximize) & ~style::Minimize;
    const Rect& work = monitors[at].WorkArea;
    SetRect(h, {work.left - 8, work.top - 8, work.right + 8, work.bottom + 8});
}

void SoakWorld::Snap(WindowHandle h, bool right_half) {
    SimWindow& w = fDesktop.Window(h);
    if ((w.Style & (style::Minimize | style::Maximize)) != 0) {
        return;
    }
    const std::size_t slot = SlotOfHandle(h);
    Rect to = fUnsnapped[slot];
    if (!w.Arranged) {
        const auto monitors = fDesktop.Monitors();
        const Rect& work = monitors[MonitorOf(w.WindowRect, monitors).value_or(0)].WorkArea;
        const std::int32_t middle = static_cast<std::int32_t>(work.left + work.Width() / 2);
        to = right_half ? Rect{middle, work.top, work.right, work.bottom}
                        : Rect{work.left, work.top, middle, work.bottom};
    }
    // The engine learns of a snap from the move it makes; one that leaves
    // the window where it was is not modelled.
    if (to == w.WindowRect) {
        return;
    }
    if (!w.Arranged) {
        fUnsnapped[slot] = w.WindowRect;
    }
    w.Arranged = !w.Arranged;
    SetRect(h, to);
}

bool SoakWorld::Apply(const SoakEvent& e, std::string& message) {
    const WindowHandle h = Pick(e.a);
    const bool none = h == 0;
    switch (e.Kind) {
        case SoakKind::Create:
            Create(e);
            break;
        case SoakKind::Destroy:
            if (!none) {
                fDesktop.DestroyWindow(h);
            }
            break;
        case SoakKind::ShowHide:
            if (!none && Toward(e, (fDesktop.Window(h).Style & style::Visible) == 0)) {
                fDesktop.Window(h).Style ^= style::Visible;
            }
            break;
        case SoakKind::Minimize:
            if (!none && Toward(e, (fDesktop.Window(h).Style & style::Minimize) != 0)) {
                Minimize(h);
            }
            break;
        case SoakKind::Maximize:
            if (!none && Toward(e, (fDesktop.Window(h).Style & style::Maximize) != 0)) {
                Maximize(h);
            }
            break;
        case SoakKind::Restyle:
            if (!none) {
                SimWindow& w = fDesktop.Window(h);
                const StyleRow& row = kStyles[static_cast<std::size_t>(e.b) % kStyles.size()];
                w.Style = (row.Style & ~kStateBits) | (w.Style & kStateBits);
                w.ExStyle = row.ExStyle | (w.ExStyle & kExTopmost);
            }
            break;
        case SoakKind::Topmost:
            if (!none) {
                fDesktop.SetTopmost(h, (fDesktop.ExStyle(h) & kExTopmost) == 0);
            }
            break;
        case SoakKind::Owner:
            if (!none) {
                const WindowHandle owner = Pick(e.b);
                fDesktop.SetOwner(h, owner == h ? 0 : owner);
            }
            break;
        case SoakKind::Cloak:
            if (!none && Toward(e, fDesktop.Window(h).Cloaked)) {
                fDesktop.Window(h).Cloaked = !fDesktop.Window(h).Cloaked;
            }
            break;
        case SoakKind::Move:
            if (!none) {
                if (e.e == 0) {
                    const auto monitors = fDesktop.Monitors();
                    SetRect(h, monitors[static_cast<std::size_t>(e.d) % monitors.size()].Bounds);
                } else {
                    SoakRandom f(static_cast<std::uint64_t>(e.e));
                    SetRect(h, {e.b, e.c, e.b + e.d, e.c + f.In(90, 900)});
                }
            }
            break;
        case SoakKind::Drag:
            for (std::int32_t step = 0; !none && step < e.d % 8 && Exists(h); ++step) {
                // Dragged out of the place it was snapped to, if it moves at all.
                if (e.b != 0 || e.c != 0) {
                    fDesktop.Window(h).Arranged = false;
                }
                Rect r = fDesktop.Window(h).WindowRect;
                r = {r.left + e.b, r.top + e.c, r.right + e.b, r.bottom + e.c};
                SetRect(h, r);
                Pass();
            }
            break;
        case SoakKind::Raise:
            if (!none) {
                fDesktop.Raise(h);
                fDesktop.SetForeground(h);
            }
            break;
        case SoakKind::HiddenForeign:
            for (std::size_t s = 0; s < kForeignSlots; ++s) {
                const WindowHandle f = ForeignHandle((s + static_cast<std::size_t>(e.b)) % kForeignSlots);
                if (Exists(f)) {
                    continue;
                }
                fDesktop.AddWindowOnTop({.Handle = f,
                                         .ClassName = e.c % 2 == 0 ? u"IME" : u"tooltips_class32",
                                         .Style = 0x84000000,
                                         .WindowRect = {0, 0, 1, 1}});
                if (!none) {
                    fDesktop.StackBelow(f, h);
                }
                break;
            }
            break;
        case SoakKind::RestackForeign:
            if (const WindowHandle f = PickForeign(e.a); f != 0) {
                const WindowHandle target = Pick(e.b);
                if (target != 0) {
                    const WindowHandle next = fDesktop.NextInZOrder(target);
                    const bool strip = next != 0 && SameClassName(fDesktop.Window(next).ClassName, StripClassName);
                    const WindowHandle above = e.c % 2 == 1 && strip ? next : target;
                    if (above != f) {
                        fDesktop.StackBelow(f, above);
                    }
                }
            }
            break;
        case SoakKind::DestroyForeign:
            if (const WindowHandle f = PickForeign(e.a); f != 0) {
                fDesktop.DestroyWindow(f);
            }
            break;
        case SoakKind::Slip:
            if (const WindowHandle v = Pick(e.b); !none && v != h) {
                fDesktop.StackBelow(v, h);
            }
            break;
        case SoakKind::Refuse:
            if (!none) {
                fDesktop.RefusePlacementsBelow(h);
            }
            break;
        case SoakKind::FailCreations:
            // At most one such spell between two looks: more, in a row, are a
            // quota that the engine deliberately stops asking against.
            if (!fFailedSinceSettle) {
                fDesktop.FailStripCreations(1 + e.a % 2);
                fFailedSinceSettle = true;
            }
            break;
        case SoakKind::Display:
            fDesktop.SetMonitors(kLayouts[static_cast<std::size_t>(e.a) % kLayouts.size()]);
            fDesktop.SetCornerRadius(e.b % 2 == 0 ? 0 : 8);
            break;
        case SoakKind::HighContrast:
            fHighContrast = !fHighContrast;
            fDesktop.SetHighContrast(fHighContrast);
            break;
        case SoakKind::Pass:
            Pass();
            break;
        case SoakKind::DestroyInPass:
            if (const WindowHandle trigger = Pick(e.b); !none) {
                fDesktop.BeforeVisit = [this, h, trigger](WindowHandle visiting) {
                    if (visiting == trigger && Exists(h)) {
                        fDesktop.DestroyWindow(h);
                    }
                };
                Pass();
                fDesktop.BeforeVisit = nullptr;
            }
            break;
        case SoakKind::Snap:
            if (!none) {
                Snap(h, e.b % 2 != 0);
            }
            break;
        case SoakKind::Settle:
            return Settle(message);
    }
    NoteDestroyed();
    return true;
}

}  // namespace

SoakSetup VariedSetup(std::uint64_t seed) {
    SoakRandom r(seed ^ 0x5E77195ULL);
    SoakSetup setup;
    setup.OffsetX = r.In(-ShadowOffsetLimit, ShadowOffsetLimit);
    setup.OffsetY = r.In(-ShadowOffsetLimit, ShadowOffsetLimit);
    setup.ProgramRules = true;
    return setup;
}

SoakOutcome ReplaySoak(const std::vector<SoakEvent>& events, const SoakSetup& setup) {
    SoakWorld world(setup);
    SoakOutcome outcome;
    for (std::size_t i = 0; i <= events.size(); ++i) {
        // One last look at the end, whatever the sequence ends with.
        const SoakEvent e = i < events.size() ? events[i] : SoakEvent{};
        if (e.Kind == SoakKind::Settle) {
            ++outcome.Checks;
        } else {
            ++outcome.Events;
        }
        std::string message;
        if (!world.Apply(e, message)) {
            outcome.Failed = true;
            outcome.At = i;
            outcome.Message = message;
            break;
        }
    }
    outcome.Passes = world.Passes();
    outcome.PausedChecks = world.PausedChecks();
    outcome.ProgramRuledChecks = world.ProgramRuledChecks();
    return outcome;
}

}  // namespace core
