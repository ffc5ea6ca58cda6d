#include "tests/core/shadow_invariant.h"

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "core/window_corners.h"
#include "core/window_program.h"
#include "core/window_rules.h"

namespace core {

namespace {

constexpr std::uint32_t kThinFrameRequired = 0x14C00000;
constexpr std::uint32_t kThinFrameForbidden = 0x6935DE32;

bool Empty(const Rect& r) {
    return r.Width() <= 0 || r.Height() <= 0;
}

std::string Hex(WindowHandle h) {
    std::ostringstream out;
    out << "0x" << std::hex << h;
    return out.str();
}

std::string Text(const Rect& r) {
    std::ostringstream out;
    out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
    return out.str();
}

bool IsStripClass(const SimWindow& w) {
    return SameClassName(w.ClassName, StripClassName);
}

bool IsStrip(SimDesktop& desktop, WindowHandle w) {
    return IsStripClass(desktop.Window(w));
}

// The program the window counts as, from the desktop's own tables.
std::u16string ProgramOf(SimDesktop& desktop, const SimWindow& w) {
    return desktop.ExecutableName(ProgramProcessId(desktop, w.Handle, w.ClassName));
}

// The program rules in plain words, apart from the decision table that the
// engine shares: a window of a program on the excluded list never has a
// shadow; one of a program on the added list has one once it is shown,
// unless its class or a style mask leaves it out. Nothing when its program
// is on neither list or cannot be read.
std::optional<bool> ProgramVerdict(const SimWindow& w, const std::u16string& program, const ShadowSettings& s) {
    if (program.empty() || IsStripClass(w)) {
        return std::nullopt;
    }
    if (s.ExcludePrograms.Contains(program)) {
        return false;
    }
    if (!s.IncludePrograms.Contains(program)) {
        return std::nullopt;
    }
    const auto masked = [](std::uint32_t value, std::uint32_t mask) { return mask != 0 && (value & mask) == mask; };
    return (w.Style & style::Visible) != 0 && !s.ExcludeClassNames.Contains(w.ClassName) &&
           !masked(w.Style, s.ExcludeWStyle) && !masked(w.ExStyle, s.ExcludeWStyleEx);
}

// Whether the window should carry a shadow now.
bool ShouldHaveShadow(SimDesktop& desktop, const SimWindow& w, const ShadowSettings& settings) {
    if ((w.Style & style::Visible) == 0 ||
        !AcceptWindow(w.ClassName, ProgramOf(desktop, w), w.Style, w.ExStyle, settings)) {
        return false;
    }
    if ((w.Style & (style::Minimize | style::Maximize)) != 0 || w.Cloaked || desktop.HighContrast() ||
        Empty(w.WindowRect) || (w.PlacementsRefused > 0 && w.Band == 0)) {
        return false;
    }
    const auto monitors = desktop.Monitors();
    const bool covers = CoversAMonitor(w.WindowRect, monitors) &&
                        (!w.VisibleFrame || CoversAMonitor(*w.VisibleFrame, monitors));
    return !covers;
}

std::string Around(SimDesktop& desktop, const std::vector<WindowHandle>& order, std::size_t at) {
    std::ostringstream out;
    const std::size_t from = at >= 2 ? at - 2 : 0;
    for (std::size_t i = from; i < std::min(order.size(), at + 7); ++i) {
        const SimWindow& w = desktop.Window(order[i]);
        out << (i == at ? " [" : " ") << Hex(w.Handle) << (IsStrip(desktop, w.Handle) ? " strip" : "")
            << ((w.Style & style::Visible) != 0 ? "" : " hidden") << ((w.ExStyle & 8) != 0 ? " topmost" : "")
            << (i == at ? "]" : "");
    }
    return out.str();
}

}  // namespace

// With PauseFullScreen on, whether the window in front is a full-screen
// program that holds every shadow back: shown, not minimized, covering a
// monitor, and not the shell's desktop.
bool FullScreenProgramInFront(SimDesktop& desktop, const ShadowSettings& settings) {
    const WindowHandle front = desktop.ForegroundWindow();
    Rect rect;
    if (!settings.PauseFullScreen || front == 0 || !desktop.WindowRect(front, rect)) {
        return false;
    }
    const SimWindow& w = desktop.Window(front);
    if ((w.Style & style::Visible) == 0 || (w.Style & style::Minimize) != 0 || w.ClassName == u"Progman" ||
        w.ClassName == u"WorkerW") {
        return false;
    }
    const auto monitors = desktop.Monitors();
    return CoversAMonitor(w.WindowRect, monitors) && (!w.VisibleFrame || CoversAMonitor(*w.VisibleFrame, monitors));
}

std::size_t ProgramRuledWindows(SimDesktop& desktop, const ShadowSettings& settings) {
    std::size_t ruled = 0;
    for (const WindowHandle h : desktop.ZOrder()) {
        const SimWindow& w = desktop.Window(h);
        if ((w.Style & style::Visible) != 0 && ProgramVerdict(w, ProgramOf(desktop, w), settings)) {
            ++ruled;
        }
    }
    return ruled;
}

std::array<StripPlacement, kStripSides.size()> ExpectedStrips(SimDesktop& desktop, const SimWindow& w,
                                                              const ShadowSettings& settings) {
    Box g = ToBox(w.WindowRect);
    if (w.VisibleFrame) {
        g = ToBox(*w.VisibleFrame);
    } else if ((w.Style & kThinFrameRequired) == kThinFrameRequired && (w.Style & kThinFrameForbidden) == 0) {
        // A thin fixed frame a little wider than the client area: the shadow
        // goes 5 pixels further out.
        const std::int64_t slack = g.Width() - w.ClientRect.Width();
        if (slack < 16 && slack != 0) {
            g.Inflate(5);
        }
    }
    const Rect frame = ToRect(g);
    const auto monitors = desktop.Monitors();
    const auto monitor = MonitorOf(frame, monitors);
    const std::uint32_t dpi = monitor ? monitors[*monitor].Dpi : kBaseDpi;
    const std::int64_t shift = ScaleForDpi(settings.InnerShift, dpi);
    g.Inflate(-shift);
    const WindowCorners corners = {
        .Maximized = (w.Style & style::Maximize) != 0,
        .Arranged = w.Arranged,
        .Preference = desktop.CornerPreferencesReadable() ? std::optional(w.Corners) : std::nullopt};
    const std::int64_t corner = ScaleForDpi(CornerRadiusAt96(desktop.SystemCornerRadius(), corners), dpi);
    const std::int64_t radius = corner > 0 ? std::max<std::int64_t>(corner - shift, 0) : 0;
    return LayOutStrips(g, ScaleForDpi(settings.ShadowSize, dpi), radius, frame, monitors,
                        ScaleForDpi(settings.ShadowOffsetX, dpi), ScaleForDpi(settings.ShadowOffsetY, dpi));
}

std::string CheckShadowInvariant(SimDesktop& desktop, const ShadowSettings& settings) {
    if (std::string broken = desktop.ZOrderRuleBroken(); !broken.empty()) {
        return "model: " + broken;
    }
    const std::vector<WindowHandle> order = desktop.ZOrder();
    if (FullScreenProgramInFront(desktop, settings)) {
        // No strip at all: the strips of windows gone meanwhile may be kept,
        // hidden, until the program leaves the front.
        for (const WindowHandle s : desktop.Strips()) {
            if (desktop.IsShown(s)) {
                return "paused: strip " + Hex(s) + " at " + Text(desktop.Window(s).WindowRect) +
                       " shows while the full-screen window " + Hex(desktop.ForegroundWindow()) + " is in front";
            }
        }
        return {};
    }
    std::set<WindowHandle> claimed;
    std::size_t accepted_windows = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (IsStrip(desktop, order[i])) {
            continue;
        }
        const SimWindow& w = desktop.Window(order[i]);
        const std::u16string program = ProgramOf(desktop, w);
        const bool accepted =
            (w.Style & style::Visible) != 0 && AcceptWindow(w.ClassName, program, w.Style, w.ExStyle, settings);
        if (const auto verdict = ProgramVerdict(w, program, settings); verdict && *verdict != accepted) {
            return "rules: window " + Hex(w.Handle) + " of program " + std::string(program.begin(), program.end()) +
                   (*verdict ? " is on the added list but refused" : " is on the excluded list but accepted");
        }
        if (accepted) {
            ++accepted_windows;
        }
        if (!ShouldHaveShadow(desktop, w, settings)) {
            continue;
        }
        const auto expected = ExpectedStrips(desktop, w, settings);
        std::size_t wanted = 0;
        for (const auto& p : expected) {
            wanted += Empty(p.Bounds) ? 0 : 1;
        }
        std::set<StripSide> seen;
        std::size_t j = i + 1;
        while (seen.size() < wanted) {
            while (j < order.size() && !IsStrip(desktop, order[j]) && !desktop.IsShown(order[j])) {
                ++j;  // a hidden window of another program shows nothing
            }
            const bool strip_here = j < order.size() && IsStrip(desktop, order[j]) && desktop.IsShown(order[j]);
            if (!strip_here) {
                if (seen.empty() && w.Band > 0) {
                    break;  // a window of a higher band may go without: its strips cannot go beneath
                }
                return "missing: window " + Hex(w.Handle) + " has " + std::to_string(seen.size()) + " of its " +
                       std::to_string(wanted) + " strips beneath it;" + Around(desktop, order, i);
            }
            const WindowHandle s = order[j];
            const StripSide side = desktop.Strip(s).Look.Side;
            const Rect& at = desktop.Window(s).WindowRect;
            if (seen.contains(side) || Empty(expected[SlotOf(side)].Bounds)) {
                return "extra: window " + Hex(w.Handle) + " has a second or a cut-away strip " + Hex(s) +
                       " of side " + std::to_string(SlotOf(side)) + " beneath it;" + Around(desktop, order, j);
            }
            if (at != expected[SlotOf(side)].Bounds) {
                return "rect: strip " + Hex(s) + " of side " + std::to_string(SlotOf(side)) + " of window " +
                       Hex(w.Handle) + " at " + Text(at) + ", not " + Text(expected[SlotOf(side)].Bounds) +
                       " (window " + Text(w.WindowRect) + ")";
            }
            seen.insert(side);
            claimed.insert(s);
            ++j;
        }
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (IsStrip(desktop, order[i]) && desktop.IsShown(order[i]) && !claimed.contains(order[i])) {
            return "stray: visible strip " + Hex(order[i]) + " at " + Text(desktop.Window(order[i]).WindowRect) +
                   " belongs to no window that should have it;" + Around(desktop, order, i);
        }
    }
    if (desktop.Strips().size() > 4 * accepted_windows) {
        return "leak: " + std::to_string(desktop.Strips().size()) + " strips live for " +
               std::to_string(accepted_windows) + " accepted windows";
    }
    return {};
}

}  // namespace core
