#include "core/visible_window_item.h"

#include <algorithm>
#include <utility>

#include "core/full_screen.h"
#include "core/shadow_bitmap.h"
#include "core/shadow_geometry.h"
#include "core/window_corners.h"
#include "core/window_rules.h"

namespace core {

namespace {

// Captioned windows with a thin fixed frame (visible, caption, clip-siblings,
// and none of: child, minimized, disabled, maximized, scroll bars, sizing
// frame, maximize box, the class's own low bits), told apart by a window
// rectangle a little wider than the client area, get their shadows 5 pixels
// further out.
constexpr std::uint32_t ThinFrameRequired = 0x14C00000;
constexpr std::uint32_t ThinFrameForbidden = 0x6935DE32;
constexpr std::int64_t ThinFrameMaxSlack = 16;
constexpr std::int64_t ThinFrameGrowth = 5;

// Placing each strip directly below the target in turn leaves them beneath
// it in this order.
constexpr std::array<StripSide, 4> StripsFromTheTargetDown = {StripSide::Right, StripSide::Left, StripSide::Bottom,
                                                              StripSide::Top};

}  // namespace

TVisibleWindowItem::TVisibleWindowItem(Desktop& desktop, const ShadowSettings& settings, const DisplayState& display,
                                       std::uint64_t& strip_closings)
    : fDesktop(desktop), fSettings(settings), fDisplay(display), fStripClosings(strip_closings) {}

TVisibleWindowItem::~TVisibleWindowItem() {
    CloseStrips();
}

void TVisibleWindowItem::SetHandle(WindowHandle handle) {
    fHandle = handle;
    fWS = fDesktop.Style(handle);
    fWSEX = fDesktop.ExStyle(handle);
}

void TVisibleWindowItem::SetStyles(std::uint32_t ws, std::uint32_t wsex) {
    // Read once per pass, by the walk: each read is a round trip on some systems.
    if (ws != fWS || wsex != fWSEX) {
        fChanged = true;
    }
    fWS = ws;
    fWSEX = wsex;
}

void TVisibleWindowItem::SetClassName(std::u16string_view name) {
    // Copying an equal name would only cost time.
    if (!SameClassName(fClassName, name)) {
        fClassName.assign(name);
    }
}

bool TVisibleWindowItem::SetFocused(bool value) {
    if (value == fFocused) {
        return false;
    }
    fFocused = value;
    // Only the colour changes. Strips already in place stay there; a window
    // that the focus change raised is found above its strips by the next
    // look at the z-order, which places them again.
    bool recoloured = false;
    for (const auto& strip : fFormShadow) {
        if (strip) {
            strip->SetShadowColor(ShadowColor());
            recoloured = true;
        }
    }
    return recoloured;
}

std::uint32_t TVisibleWindowItem::ShadowColor() const {
    return fFocused ? fSettings.ShadowColorF : fSettings.ShadowColor;
}

bool TVisibleWindowItem::SetShadow() {
    const WindowState state = ReadWindowState();
    fRect = state.WindowRect;
    fDisplayGeneration = fDisplay.Generation;
    fSeenBelowFresh = false;  // one pass's sighting is looked at once
    fChanged = false;
    return RefreshStrips(state);
}

TVisibleWindowItem::WindowState TVisibleWindowItem::ReadWindowState() {
    WindowState state;
    if (!fDesktop.WindowRect(fHandle, state.WindowRect)) {
        // Most likely destroyed since the enumeration: a zero rectangle drops the shadow.
        state.WindowRect = {};
    }
    // A translucent window gets an equally translucent shadow.
    if ((fWSEX & style::ExLayered) != 0) {
        std::uint8_t layered = 0;
        if (fDesktop.LayeredAlpha(fHandle, layered)) {
            state.Alpha = layered;
        }
    }
    // Another monitor layout or DPI moves every shadow, like a move of its window.
    state.WindowChanged = fChanged || state.WindowRect != fRect || fDisplay.Generation != fDisplayGeneration;
    if (state.WindowChanged) {
        // Whether it covers a monitor changes only with the window or the monitors.
        fFullScreen = FullScreen(state.WindowRect);
    }
    state.Shadow = ShadowPresence(state.WindowRect);
    if (fSeenBelowFresh) {
        state.Chain = StripsSeenInPlace() ? ChainSighting::Intact
                      : NearestIsAStrip()  ? ChainSighting::Broken
                                           : ChainSighting::Astray;
    }
    return state;
}

bool TVisibleWindowItem::RefreshStrips(const WindowState& state) {
    // Cheap when unchanged, and it catches opacity changes that nothing else shows.
    std::size_t strips = 0;
    for (const auto& strip : fFormShadow) {
        if (strip) {
            strip->SetAlpha(state.Alpha);
            ++strips;
        }
    }
    switch (state.Shadow) {
        case Presence::None:
            return CloseStrips();
        case Presence::Cloaked:
            // Back soon (another virtual desktop): kept, so that they come
            // back as they were instead of fading in from nothing.
            return HideStrips();
        case Presence::Shown:
            break;
    }
    fPlacementRetry.Saw(state.Chain);
    if (fPlacementRetry.GaveUp()) {
        // Placed again and again and never beneath the window: as good as a refusal.
        fUAC = true;
        return CloseStrips();
    }
    bool made = false;
    if (strips < fFormShadow.size() && fCreationRetry.ShouldTry(state.WindowChanged, fStripClosings)) {
        made = CreateMissingStrips(state.Alpha);
        fCreationRetry.Tried(!MissesStrips(), fStripClosings);
    }
    // The one decision: the strips go in place when they are new or were off
    // screen, after a move or a restyle, and when the chain no longer lies
    // directly beneath the window (a window come between, a strip lifted
    // elsewhere). Anything else leaves strips that lie in place alone.
    const bool place = made || !fShown || state.WindowChanged || state.Chain == ChainSighting::Broken ||
                       state.Chain == ChainSighting::Astray;
    if (!place || !HasStrips()) {
        return false;
    }
    for (const auto& strip : fFormShadow) {
        if (strip) {
            strip->SetShadowColor(ShadowColor());
        }
    }
    // A snap moves the window and a maximize restyles it: its corners are
    // asked again after such a change and when its strips come back, never
    // for a restack alone, which changes nothing of them.
    if (made || !fShown || state.WindowChanged) {
        fCornerRadius = ReadCornerRadius();
    }
    const bool placed = PlaceStrips(state.WindowRect);
    if (!fUAC) {
        if (placed) {
            fPlacementRetry.Placed(LandedBeneath());
        }
        fShown = true;
    }
    return true;
}

bool TVisibleWindowItem::LandedBeneath() const {
    // Hidden windows show nothing between a window and its strips (Wine's
    // IME windows lie there now and then): passed over, a few at most.
    constexpr int kHiddenWindowsPassedOver = 4;
    WindowHandle below = fDesktop.NextInZOrder(fHandle);
    for (int hidden = 0; below != 0; ++hidden) {
        for (std::size_t i = 0; i < fFormShadow.size(); ++i) {
            if (fFormShadow[i] && fOnScreen[i] && fFormShadow[i]->Handle() == below) {
                return true;
            }
        }
        if (hidden == kHiddenWindowsPassedOver || (fDesktop.Style(below) & style::Visible) != 0) {
            return false;
        }
        below = fDesktop.NextInZOrder(below);
    }
    return false;
}

void TVisibleWindowItem::SetSeenBelow(std::span<const WindowHandle> below) {
    fSeenBelowCount = std::min(below.size(), fSeenBelow.size());
    std::copy_n(below.begin(), fSeenBelowCount, fSeenBelow.begin());
    fSeenBelowFresh = true;
}

bool TVisibleWindowItem::StripsSeenInPlace() const {
    // The strips on screen, nearest first; one that could not be made, or
    // that the monitors cut away, leaves no gap.
    std::size_t seen = 0;
    for (const StripSide side : StripsFromTheTargetDown) {
        const auto& strip = fFormShadow[SlotOf(side)];
        if (!strip || !fOnScreen[SlotOf(side)]) {
            continue;
        }
        if (seen >= fSeenBelowCount || fSeenBelow[seen] != strip->Handle()) {
            return false;
        }
        ++seen;
    }
    return true;
}

bool TVisibleWindowItem::NearestIsAStrip() const {
    if (fSeenBelowCount == 0) {
        return false;
    }
    for (std::size_t i = 0; i < fFormShadow.size(); ++i) {
        if (fFormShadow[i] && fOnScreen[i] && fFormShadow[i]->Handle() == fSeenBelow[0]) {
            return true;
        }
    }
    return false;
}

bool TVisibleWindowItem::HasStrips() const {
    return std::any_of(fFormShadow.begin(), fFormShadow.end(), [](const auto& strip) { return strip != nullptr; });
}

bool TVisibleWindowItem::MissesStrips() const {
    return std::any_of(fFormShadow.begin(), fFormShadow.end(), [](const auto& strip) { return strip == nullptr; });
}

TVisibleWindowItem::Presence TVisibleWindowItem::ShadowPresence(const core::Rect& rect) const {
    if (rect.right == rect.left || rect.bottom == rect.top || fUAC) {
        return Presence::None;
    }
    if ((fWS & (style::Maximize | style::Minimize)) != 0) {
        return Presence::None;
    }
    // With a high-contrast theme the system draws no shadows, nor do we; a
    // full-screen window has none, as a maximized one has none.
    if (fDisplay.HighContrast || fFullScreen) {
        return Presence::None;
    }
    // Asked last: it is the dearest query and the rarest answer.
    return fDesktop.IsCloaked(fHandle) ? Presence::Cloaked : Presence::Shown;
}

bool TVisibleWindowItem::FullScreen(const core::Rect& rect) const {
    return CoversItsMonitor(fDesktop, fHandle, rect, fDisplay.Monitors);
}

std::int32_t TVisibleWindowItem::ReadCornerRadius() {
    // Where the system rounds nothing there is nothing to ask the window.
    if (fDisplay.CornerRadius <= 0) {
        return 0;
    }
    WindowCorners corners;
    corners.Maximized = (fWS & style::Maximize) != 0;
    corners.Arranged = fDesktop.IsArranged(fHandle);
    corners.Preference = fDesktop.WindowCornerPreference(fHandle);
    return CornerRadiusAt96(fDisplay.CornerRadius, corners);
}

bool TVisibleWindowItem::CloseStrips() {
    fShown = false;
    fOnScreen = {};
    fPlacementRetry = {};
    bool closed = false;
    for (auto& strip : fFormShadow) {
        if (strip) {
            strip.reset();
            ++fStripClosings;
            closed = true;
        }
    }
    return closed;
}

bool TVisibleWindowItem::HideStrips() {
    if (!fShown) {
        return false;
    }
    fShown = false;
    fOnScreen = {};
    // Misses before the hiding say nothing of placements after it.
    fPlacementRetry = {};
    for (const auto& strip : fFormShadow) {
        if (strip) {
            strip->Hide();
        }
    }
    return true;
}

bool TVisibleWindowItem::CreateMissingStrips(std::uint8_t alpha) {
    bool made = false;
    for (const StripSide side : kStripSides) {
        std::unique_ptr<ShadowStrip>& slot = fFormShadow[SlotOf(side)];
        if (slot) {
            continue;
        }
        auto strip = fDesktop.CreateStrip();
        if (!strip) {
            // No window to be had: place what exists; CreationRetry says when to ask again.
            continue;
        }
        StripLook look;
        look.Side = side;
        // Where the settings' number becomes a mode: one the program does not
        // offer gives a transparent strip.
        look.Mode = ShadowModeFromSetting(fSettings.ShadowMode);
        look.SigmoidR = SigmoidR(fSettings.Sigmoid);
        look.ShowDelay = fSettings.ShowDelay;
        look.ShowDuration = fSettings.ShowDuration;
        look.FadeIn = fDisplay.Animations;
        strip->SetLook(look);
        strip->SetAlpha(alpha);
        slot = std::move(strip);
        made = true;
    }
    return made;
}

bool TVisibleWindowItem::PlaceStrips(const core::Rect& window_rect) {
    Box g = ToBox(window_rect);
    core::Rect visible;
    if (fDesktop.VisibleFrame(fHandle, visible)) {
        // The system says where the visible edge is: no guessing.
        g = ToBox(visible);
    } else if ((fWS & ThinFrameRequired) == ThinFrameRequired && (fWS & ThinFrameForbidden) == 0) {
        core::Rect client;
        if (!fDesktop.ClientRect(fHandle, client)) {
            client = {};
        }
        const std::int64_t slack = g.Width() - ToBox(client).Width();
        if (slack < ThinFrameMaxSlack && slack != 0) {
            g.Inflate(ThinFrameGrowth);
        }
    }
    const core::Rect frame = ToRect(g);
    // Sizes from the settings are pixels at 96 DPI: the strips take the DPI
    // of the monitor that holds most of the window, as the window itself does.
    const std::span<const Monitor> monitors = fDisplay.Monitors;
    const std::optional<std::size_t> monitor = MonitorOf(frame, monitors);
    const std::uint32_t dpi = monitor ? monitors[*monitor].Dpi : kBaseDpi;
    const std::int64_t shift = ScaleForDpi(fSettings.InnerShift, dpi);
    // The shadow starts under the window's edge rather than at it.
    g.Inflate(-shift);
    // Rounded corners: the shadow is that of the window's rounded frame shrunk
    // by the inner shift, whose arcs share their centres with the window's,
    // so the shadow lies as far from a rounded corner as from an edge.
    const std::int64_t corner = ScaleForDpi(fCornerRadius, dpi);
    const std::int64_t radius = corner > 0 ? std::max<std::int64_t>(corner - shift, 0) : 0;
    // The offset moves the silhouette that casts the shadow, scaled as the size is.
    const auto placements =
        LayOutStrips(g, ScaleForDpi(fSettings.ShadowSize, dpi), radius, frame, monitors,
                     ScaleForDpi(fSettings.ShadowOffsetX, dpi), ScaleForDpi(fSettings.ShadowOffsetY, dpi));

    // Each strip goes directly below the target, so the last one placed (right)
    // ends up nearest to it. If the system refuses the first one (a window of
    // higher integrity, for instance), it will refuse the rest too: give up on
    // this window for good.
    bool first = true;
    for (const StripSide side : kStripSides) {
        const std::size_t i = SlotOf(side);
        ShadowStrip* strip = fFormShadow[i].get();
        if (strip == nullptr) {
            continue;
        }
        const StripPlacement& p = placements[i];
        if (p.Bounds.Width() <= 0 || p.Bounds.Height() <= 0) {
            // Nothing of it may be shown (it would lie on a monitor the window
            // is not on): off the screen, and out of the chain.
            if (fOnScreen[i]) {
                strip->Hide();
                fOnScreen[i] = false;
            }
            continue;
        }
        strip->SetShape(p.Shape);
        const bool placed = fDesktop.PlaceStripBelow(*strip, fHandle, p.Bounds);
        if (first && !placed) {
            fUAC = true;
            return false;
        }
        first = false;
        // The others' answers are not looked at: the chain tells next pass.
        fOnScreen[i] = true;
    }
    return !first;
}

}  // namespace core
