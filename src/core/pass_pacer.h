#pragma once

#include <cstdint>
#include <optional>

#include "core/desktop.h"

namespace core {

struct PassTiming {
    // ms between looks at the foreground window. Where the system reports no
    // window events, this is how soon a focus change is seen.
    std::int64_t LookInterval = 5;
    // ms between reads of where the foreground window is; a drag is followed
    // as closely as this.
    std::int64_t RectInterval = 10;
    std::int64_t BusyPassInterval = 10;   // ms between full passes while things change
    std::int64_t StillPassInterval = 100; // ms between full passes on a still desktop
    std::int64_t StillAfter = 1000;       // ms without a change before backing off
    std::int64_t MinWait = 2;             // ms of rest after a pass that ran long
};

// When the shadow engine runs a full pass. A still desktop gets one now and
// then; what a user moves (the foreground window, its place) and every window
// event run one at once, and keep them coming quickly for a while. Times are
// milliseconds of any steady clock, passed in. Between passes the engine only
// looks at the foreground window, with one or two cheap reads.
class PassPacer {
public:
    explicit PassPacer(PassTiming timing = {}) : fTiming(timing) {}

    // A window event came: the next look runs a pass, whatever it sees.
    void Wake() { fWoken = true; }

    // Between passes the engine looks at the foreground window: which window
    // it is at every look, and where it is when RectDue says so (always for a
    // window it has not seen there yet).
    bool RectDue(std::int64_t now, WindowHandle foreground) const;

    // The look taken at `now`, `rect` when it was read; true when a full pass
    // is due now.
    bool PassDue(std::int64_t now, WindowHandle foreground, const std::optional<Rect>& rect);

    // The pass has run; `changed` when it had anything to do.
    void PassDone(std::int64_t now, bool changed);

    // The pass interval as it stands at `now`.
    std::int64_t PassInterval(std::int64_t now) const;

    // How long to wait, at `now`, for the next look after the one taken at
    // `look_started`: looks keep their cadence whatever a pass took.
    std::int64_t WaitAfterLook(std::int64_t look_started, std::int64_t now) const;

private:
    PassTiming fTiming;
    bool fWoken = false;
    bool fPassed = false;
    std::int64_t fLastPass = 0;
    std::int64_t fLastActivity = 0;
    std::int64_t fLastRectRead = 0;
    WindowHandle fForeground = 0;
    Rect fForegroundRect;
};

}  // namespace core
