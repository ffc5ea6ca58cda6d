#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/desktop.h"
#include "core/placement_retry.h"
#include "core/shadow_kind.h"
#include "core/shadow_settings.h"

namespace core {

// What the system says of the screen and its look, read by the list once per
// pass for all of its items.
struct DisplayState {
    std::span<const Monitor> Monitors;  // never empty
    std::int32_t CornerRadius = 0;      // the system's, at 96 DPI
    bool Animations = true;             // client-area animations: strips fade in
    bool HighContrast = false;          // no shadows at all
    // Moves on whenever the monitors or the corner radius change: every
    // shadow is then placed again, at its monitor's DPI.
    std::uint64_t Generation = 0;
};

// One window that carries a shadow, with its four strips. It remembers what it
// saw last pass so that a pass over an unchanged window touches nothing.
class TVisibleWindowItem {
public:
    // The settings are read afresh whenever the item works. strip_closings
    // counts the strips closed among the items of one list: every item adds
    // its own, and one whose strips could not be made tries again when it grows.
    // The display state is the list's, read afresh in every pass.
    TVisibleWindowItem(Desktop& desktop, const ShadowSettings& settings, const DisplayState& display,
                       std::uint64_t& strip_closings);
    TVisibleWindowItem(const TVisibleWindowItem&) = delete;
    TVisibleWindowItem& operator=(const TVisibleWindowItem&) = delete;
    // Closes the strips.
    ~TVisibleWindowItem();

    WindowHandle Handle() const { return fHandle; }
    // Also takes the window's style words as the ones seen last.
    void SetHandle(WindowHandle handle);

    // The rank among the accepted windows, topmost 0. A new rank alone places
    // nothing: raising one window reranks all below it, and their strips still
    // lie where they belong, which the look at the chain tells.
    std::int32_t ZOrder() const { return fZOrder; }
    void SetZOrder(std::int32_t value) { fZOrder = value; }

    bool Focused() const { return fFocused; }
    // A focus change recolours the strips at once; true when it did.
    bool SetFocused(bool value);

    // The style words the pass's walk read; a change places the strips again.
    void SetStyles(std::uint32_t ws, std::uint32_t wsex);

    // What the pass's walk of the z-order met directly below the window (up
    // to four windows); looked at by the next SetShadow only.
    void SetSeenBelow(std::span<const WindowHandle> below);

    // Looks at the window again and creates, places, recolours or closes its
    // strips as needed; true when it did any of that.
    bool SetShadow();
    // Takes the strips off the screen and keeps them, so that the next
    // SetShadow shows them again as they were, without a new fade; true when
    // any were shown.
    bool HideStrips();

    // The class name the pass's walk read; an equal one is not copied again.
    const std::u16string& ClassName() const { return fClassName; }
    void SetClassName(std::u16string_view name);

    // Whether the current pass met the window; the list drops the items it did not.
    bool Check() const { return fCheck; }
    void SetCheck(bool value) { fCheck = value; }

    // The window rectangle the last SetShadow saw; zero once the window has gone.
    const core::Rect& Rect() const { return fRect; }
    std::uint32_t WS() const { return fWS; }
    std::uint32_t WSEX() const { return fWSEX; }
    // A style change reported since the last SetShadow, which then places the strips again.
    bool Changed() const { return fChanged; }
    // The system refused our top strip, or the strips would not land beneath
    // the window: no shadow for this window.
    bool UAC() const { return fUAC; }
    // The strip on one side; null while there is none.
    const ShadowStrip* FormShadow(StripSide side) const { return fFormShadow[SlotOf(side)].get(); }

private:
    // Whether the window gets a shadow now.
    enum class Presence {
        None,     // no shadow at all: its strips close
        Cloaked,  // not on screen for a while: its strips hide
        Shown,
    };

    // What one look at the window found, before any strip is touched.
    struct WindowState {
        core::Rect WindowRect;     // zero when the window has gone
        std::uint8_t Alpha = 255;  // the strips' constant alpha
        Presence Shadow = Presence::None;
        bool WindowChanged = false;  // moved, resized or restyled since the last pass
        ChainSighting Chain = ChainSighting::NotSeen;
    };

    WindowState ReadWindowState();
    // Brings the strips in line with state; true when it did anything to them.
    bool RefreshStrips(const WindowState& state);
    Presence ShadowPresence(const core::Rect& rect) const;
    // The window's visible frame covers a whole monitor (a full-screen game
    // or video): no shadow, as for a maximized window.
    bool FullScreen(const core::Rect& rect) const;
    std::uint32_t ShadowColor() const;
    bool HasStrips() const;
    bool MissesStrips() const;
    bool StripsSeenInPlace() const;
    // One of its strips lies directly beneath the window.
    bool NearestIsAStrip() const;
    // True when there was anything to close.
    bool CloseStrips();
    // True when it made any.
    bool CreateMissingStrips(std::uint8_t alpha);
    // The radius at 96 DPI that the system gives the window's corners now.
    std::int32_t ReadCornerRadius();
    // True when it placed any strip (a refused first one sets fUAC instead).
    bool PlaceStrips(const core::Rect& window_rect);
    // Read right after a placement: one of the strips on screen lies
    // directly beneath the window.
    bool LandedBeneath() const;

    Desktop& fDesktop;
    const ShadowSettings& fSettings;
    const DisplayState& fDisplay;
    std::uint64_t& fStripClosings;
    WindowHandle fHandle = 0;
    std::int32_t fZOrder = 0;
    bool fFocused = false;
    std::u16string fClassName;
    core::Rect fRect;
    bool fUAC = false;
    bool fChanged = false;
    bool fCheck = false;
    std::uint32_t fWS = 0;
    std::uint32_t fWSEX = 0;
    // One strip per side, at SlotOf(side).
    std::array<std::unique_ptr<ShadowStrip>, kStripSides.size()> fFormShadow;
    // Which strips the last placement put on screen; one that the monitors
    // cut away entirely stays hidden and out of the chain beneath the window.
    std::array<bool, kStripSides.size()> fOnScreen{};
    // The display state the last SetShadow saw.
    std::uint64_t fDisplayGeneration = 0;
    // FullScreen's answer for the window and monitors of the last change.
    bool fFullScreen = false;
    // ReadCornerRadius's answer as of the last change: the strips' corners.
    std::int32_t fCornerRadius = 0;
    std::array<WindowHandle, 4> fSeenBelow{};
    std::size_t fSeenBelowCount = 0;
    bool fSeenBelowFresh = false;
    // The strips are on screen where the last placement put them: false while
    // there are none, and while they are hidden.
    bool fShown = false;
    PlacementRetry fPlacementRetry;
    CreationRetry fCreationRetry;
};

}  // namespace core
