#include "core/visible_window_item.h"

#include <algorithm>
#include <utility>

#include "core/shadow_bitmap.h"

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

// Geometry is done in 64 bits: rectangles and the sizes from the settings file
// are taken as they come, and their sums must not overflow.
struct Box {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;

    std::int64_t Width() const { return right - left; }
    std::int64_t Height() const { return bottom - top; }
    void Inflate(std::int64_t by) {
        left -= by;
        top -= by;
        right += by;
        bottom += by;
    }
};

Box ToBox(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Far beyond any screen, and small enough that a width or height of two such
// coordinates still fits in 32 bits: a huge shadow size from a settings file
// gives a huge strip, never a wrapped one.
constexpr std::int64_t MaxCoordinate = std::int64_t{1} << 29;

std::int32_t Clamped(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, -MaxCoordinate, MaxCoordinate));
}

Rect ToRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return {Clamped(left), Clamped(top), Clamped(right), Clamped(bottom)};
}

// Placing each strip directly below the target in turn leaves them beneath
// it in this order.
constexpr std::array<std::size_t, 4> StripsFromTheTargetDown = {StripRight, StripLeft, StripBottom, StripTop};

}  // namespace

TVisibleWindowItem::TVisibleWindowItem(Desktop& desktop, const ShadowSettings& settings)
    : fDesktop(desktop), fSettings(settings) {}

void TVisibleWindowItem::SetHandle(WindowHandle handle) {
    fHandle = handle;
    WS = fDesktop.Style(handle);
    WSEX = fDesktop.ExStyle(handle);
}

void TVisibleWindowItem::SetZOrder(std::int32_t value) {
    if (value != fZOrder) {
        Changed = true;
        fZOrder = value;
    }
}

void TVisibleWindowItem::SetStyles(std::uint32_t ws, std::uint32_t wsex) {
    // Read once per pass, by the walk: each read is a round trip on some systems.
    if (ws != WS || wsex != WSEX) {
        Changed = true;
    }
    WS = ws;
    WSEX = wsex;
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
    for (const auto& strip : FormShadow) {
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
    core::Rect r;
    if (!fDesktop.WindowRect(fHandle, r)) {
        // Most likely destroyed since the enumeration: a zero rectangle drops the shadow.
        r = {};
    }
    if (!Changed && r != Rect) {
        Changed = true;
    }
    Rect = r;

    // A translucent window gets an equally translucent shadow.
    std::uint8_t alpha = 255;
    if ((WSEX & style::ExLayered) != 0) {
        std::uint8_t layered = 0;
        if (fDesktop.LayeredAlpha(fHandle, layered)) {
            alpha = layered;
        }
    }
    // Cheap when unchanged, and it catches opacity changes that nothing else shows.
    for (const auto& strip : FormShadow) {
        if (strip) {
            strip->SetAlpha(alpha);
        }
    }

    // The whole chain of strips must lie directly beneath the window: a
    // window come between, or a strip lifted elsewhere, places all four again.
    if (!Changed && fSeenBelowFresh && !StripsSeenInPlace()) {
        Changed = true;
    }
    fSeenBelowFresh = false;

    if (!Eligible()) {
        const bool had_strips = HasStrips();
        CloseStrips();
        Changed = false;
        return had_strips;
    }
    // Uncloaking changes none of the values above, and a strip that could not
    // be made is still missing: an eligible window must have all four.
    if (!Changed && std::any_of(FormShadow.begin(), FormShadow.end(), [](const auto& strip) { return !strip; })) {
        Changed = true;
    }
    if (!Changed) {
        return false;
    }
    CreateMissingStrips(alpha);
    for (const auto& strip : FormShadow) {
        if (strip) {
            strip->SetShadowColor(ShadowColor());
        }
    }
    PlaceStrips(r);
    Changed = false;
    return true;
}

void TVisibleWindowItem::SetSeenBelow(std::span<const WindowHandle> below) {
    fSeenBelowCount = std::min(below.size(), fSeenBelow.size());
    std::copy_n(below.begin(), fSeenBelowCount, fSeenBelow.begin());
    fSeenBelowFresh = true;
}

bool TVisibleWindowItem::StripsSeenInPlace() const {
    if (!HasStrips()) {
        return true;  // nothing to keep in place
    }
    if (fSeenBelowCount < StripsFromTheTargetDown.size()) {
        return false;
    }
    for (std::size_t k = 0; k < StripsFromTheTargetDown.size(); ++k) {
        const auto& strip = FormShadow[StripsFromTheTargetDown[k]];
        if (!strip || strip->Handle() != fSeenBelow[k]) {
            return false;
        }
    }
    return true;
}

bool TVisibleWindowItem::HasStrips() const {
    return std::any_of(FormShadow.begin(), FormShadow.end(), [](const auto& strip) { return strip != nullptr; });
}

bool TVisibleWindowItem::Eligible() {
    if (Rect.right == Rect.left || Rect.bottom == Rect.top || UAC) {
        return false;
    }
    if ((WS & (style::Maximize | style::Minimize)) != 0) {
        return false;
    }
    // Asked last: it is the dearest query and the rarest answer.
    return !fDesktop.IsCloaked(fHandle);
}

void TVisibleWindowItem::CloseStrips() {
    for (auto& strip : FormShadow) {
        strip.reset();
    }
}

void TVisibleWindowItem::CreateMissingStrips(std::uint8_t alpha) {
    for (std::size_t i = 0; i < FormShadow.size(); ++i) {
        if (FormShadow[i]) {
            continue;
        }
        auto strip = fDesktop.CreateStrip();
        if (!strip) {
            // No window to be had: place what exists, try again on the next change.
            continue;
        }
        StripLook look;
        look.ShadowStyle = static_cast<int>(i);
        look.ShadowMode = fSettings.ShadowMode;
        look.SigmoidR = SigmoidR(fSettings.Sigmoid);
        look.ShowDelay = fSettings.ShowDelay;
        look.ShowDuration = fSettings.ShowDuration;
        strip->SetLook(look);
        strip->SetAlpha(alpha);
        FormShadow[i] = std::move(strip);
    }
}

void TVisibleWindowItem::PlaceStrips(const core::Rect& window_rect) {
    Box g = ToBox(window_rect);
    core::Rect frame;
    if (fDesktop.VisibleFrame(fHandle, frame)) {
        // The system says where the visible edge is: no guessing.
        g = ToBox(frame);
    } else if ((WS & ThinFrameRequired) == ThinFrameRequired && (WS & ThinFrameForbidden) == 0) {
        core::Rect client;
        if (!fDesktop.ClientRect(fHandle, client)) {
            client = {};
        }
        const std::int64_t slack = g.Width() - ToBox(client).Width();
        if (slack < ThinFrameMaxSlack && slack != 0) {
            g.Inflate(ThinFrameGrowth);
        }
    }
    // The shadow starts under the window's edge rather than at it.
    g.Inflate(-static_cast<std::int64_t>(fSettings.InnerShift));

    const std::int64_t s = fSettings.ShadowSize;
    // Top and bottom span the corners; the sides cover only the height.
    const std::array<core::Rect, 4> bounds = {
        ToRect(g.left - s, g.top - s, g.right + s, g.top),
        ToRect(g.left - s, g.bottom, g.right + s, g.bottom + s),
        ToRect(g.left - s, g.top, g.left, g.bottom),
        ToRect(g.right, g.top, g.right + s, g.bottom),
    };
    // Each strip goes directly below the target, so the last one placed (right)
    // ends up nearest to it. If the system refuses the first one (a window of
    // higher integrity, for instance), it will refuse the rest too: give up on
    // this window for good.
    if (FormShadow[StripTop] && !fDesktop.PlaceStripBelow(*FormShadow[StripTop], fHandle, bounds[StripTop])) {
        UAC = true;
        return;
    }
    for (std::size_t i = StripBottom; i <= StripRight; ++i) {
        if (FormShadow[i]) {
            fDesktop.PlaceStripBelow(*FormShadow[i], fHandle, bounds[i]);
        }
    }
}

}  // namespace core
