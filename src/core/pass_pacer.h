#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "core/desktop.h"
#include "core/window_event.h"

namespace core {

struct PassTiming {
    // ms between looks at the foreground window while the system's events
    // cannot be trusted to announce a focus change (Wine withholds them).
    std::int64_t LookInterval = 5;
    // ms between reads of where the foreground window is; a drag is followed
    // as closely as this where no event announces it.
    std::int64_t RectInterval = 10;
    // At most one pass per frame for news: a drag sends events at mouse
    // rate, and the screen shows no more than this anyway. What a look sees
    // runs a pass at once: looks come no oftener than RectInterval.
    std::int64_t FrameInterval = 16;
    std::int64_t BusyPassInterval = 16;    // ms between full passes while things change
    std::int64_t StillPassInterval = 80;   // ms between full passes on a still desktop
    // ms between full passes while the system's events announce every
    // change: a net for what no event tells (a restyle, say).
    std::int64_t TrustedPassInterval = 1000;
    std::int64_t StillAfter = 1000;        // ms without a change before backing off
    // After looks that saw nothing the events had not said, ms during which
    // a change no event announced is left to the passes: what the events
    // miss there (a program restyling its window every second, say) is
    // nothing a look at the foreground window can see.
    std::int64_t FutileLooksMemory = 30000;
    std::int64_t MinWait = 2;              // ms of rest after a pass that ran long
    // ms between looks at the foreground window while a full-screen program
    // in front holds every shadow back: only its leaving the front (or its
    // screen) ends that, and a game needs the processor more than a prompt
    // return of the shadows.
    std::int64_t PausedLookInterval = 100;
};

// How long the engine waits next. A precise wait ends on time (it waits for
// a pass that events already asked for) and is not cut short by events; an
// ordinary one may end late, as the system's timer ticks, or early, when an
// event comes: one that brings any of the news in WakeOn.
struct EngineWait {
    std::int64_t Ms = 0;
    bool Precise = false;
    std::uint32_t WakeOn = news::WakeMask;
    bool operator==(const EngineWait&) const = default;
};

// When the shadow engine runs a full pass. A still desktop gets one now and
// then; what a user does (a window event, a move of the foreground window, a
// focus change) runs one within a frame and keeps them coming quickly for a
// while, but only a pass that changed something counts as activity. Times
// are milliseconds of any steady clock, passed in.
//
// Where the system reports shows, hides and focus changes (Windows does, Wine
// does not), the engine trusts them and stops looking at the foreground
// window between passes; a pass that finds a change no event announced
// makes it look again for a while.
//
// While a full-screen program in front holds every shadow back, no pass runs
// until the foreground changes: a focus event or a look at the foreground
// window, which then comes seldom, says so.
class PassPacer {
public:
    explicit PassPacer(PassTiming timing = {}) : fTiming(timing) {}

    // The news the listener gathered (news:: bits).
    void Heard(std::uint32_t news);

    // Whether to look at the foreground window at `now` (its handle, and its
    // rectangle when RectDue says so).
    bool LookDue(std::int64_t now) const;
    bool RectDue(std::int64_t now, WindowHandle foreground) const;
    // The look taken at `now`, `rect` when it was read.
    void Looked(std::int64_t now, WindowHandle foreground, const std::optional<Rect>& rect);

    // True when a full pass is due at `now`.
    bool PassDue(std::int64_t now) const;
    // The pass has run; `changed` when it had anything to do, `paused_for`
    // the full-screen program in front that it held the shadows back for.
    void PassDone(std::int64_t now, bool changed, WindowHandle paused_for = 0);
    bool Paused() const { return fPausedFor != 0; }

    // The wait after everything due at `now` was done.
    EngineWait NextWait(std::int64_t now) const;

    // The pass interval as it stands at `now`.
    std::int64_t PassInterval(std::int64_t now) const;
    bool TrustsEvents(std::int64_t now) const;

private:
    // The last looks for unannounced changes saw nothing, lately.
    bool LooksProvedFutile(std::int64_t now) const;

    static constexpr std::int64_t kLongAgo = std::numeric_limits<std::int64_t>::min() / 2;

    PassTiming fTiming;
    bool fPassed = false;
    bool fOwed = false;       // news asked for a pass: it runs within a frame
    bool fSeen = false;       // a look saw the focus or the place change: a pass at once
    bool fAnnounced = false;  // something announced a change since the last pass
    bool fDelivering = false;
    WindowHandle fPausedFor = 0;
    bool fForegroundHeard = false;  // an event said the focus moved since the last pass
    std::int64_t fLastPass = 0;
    std::int64_t fLastActivity = kLongAgo;
    std::int64_t fLastUnannounced = kLongAgo;
    bool fLookSaw = false;  // a look saw a change since the looks last started
    std::int64_t fLastLook = kLongAgo;
    std::int64_t fLastRectRead = kLongAgo;
    WindowHandle fForeground = 0;
    std::optional<Rect> fForegroundRect;
};

}  // namespace core
