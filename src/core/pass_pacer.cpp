#include "core/pass_pacer.h"

#include <algorithm>

#include "core/window_event.h"

namespace core {

void PassPacer::Heard(std::uint32_t heard) {
    if ((heard & news::Delivered) != 0) {
        fDelivering = true;
    }
    if ((heard & news::WakeMask) != 0) {
        fOwed = true;
        fAnnounced = true;
    }
    if ((heard & news::Foreground) != 0) {
        fForegroundHeard = true;
    }
}

bool PassPacer::TrustsEvents(std::int64_t now) const {
    return fDelivering && now - fLastUnannounced >= fTiming.StillAfter;
}

bool PassPacer::LooksProvedFutile(std::int64_t now) const {
    const bool looked_before = fLastUnannounced != kLongAgo;
    return fDelivering && looked_before && !fLookSaw && now - fLastUnannounced < fTiming.FutileLooksMemory;
}

bool PassPacer::LookDue(std::int64_t now) const {
    if (Paused()) {
        return now - fLastLook >= fTiming.PausedLookInterval - fTiming.MinWait;
    }
    return !TrustsEvents(now) && now - fLastLook >= fTiming.LookInterval - fTiming.MinWait;
}

bool PassPacer::RectDue(std::int64_t now, WindowHandle foreground) const {
    return !fForegroundRect || foreground != fForeground || now - fLastRectRead >= fTiming.RectInterval;
}

void PassPacer::Looked(std::int64_t now, WindowHandle foreground, const std::optional<Rect>& rect) {
    fLastLook = now;
    bool moved = fPassed && foreground != fForeground;
    fForeground = foreground;
    if (rect) {
        moved = moved || (fForegroundRect && *rect != *fForegroundRect);
        fForegroundRect = rect;
        fLastRectRead = now;
    }
    if (moved) {
        fSeen = true;
        fAnnounced = true;
        fLookSaw = true;
    }
}

bool PassPacer::PassDue(std::int64_t now) const {
    if (!fPassed || fSeen) {
        return true;
    }
    if (Paused()) {
        return fForegroundHeard;
    }
    const std::int64_t since = now - fLastPass;
    return (fOwed && since >= fTiming.FrameInterval) || since >= PassInterval(now);
}

void PassPacer::PassDone(std::int64_t now, bool changed, WindowHandle paused_for) {
    fPausedFor = paused_for;
    fForegroundHeard = false;
    if (changed) {
        fLastActivity = now;
        // The first pass makes every strip: no event announces that.
        if (fPassed && !fAnnounced && !LooksProvedFutile(now)) {
            fLastUnannounced = now;
            fLookSaw = false;
        }
    }
    fPassed = true;
    fLastPass = now;
    fOwed = false;
    fSeen = false;
    fAnnounced = false;
}

std::int64_t PassPacer::PassInterval(std::int64_t now) const {
    if (TrustsEvents(now)) {
        return fTiming.TrustedPassInterval;
    }
    return now - fLastActivity < fTiming.StillAfter ? fTiming.BusyPassInterval : fTiming.StillPassInterval;
}

EngineWait PassPacer::NextWait(std::int64_t now) const {
    if (Paused()) {
        // Nothing but the focus moving matters now: other news may wait.
        return {std::max(fLastLook + fTiming.PausedLookInterval - now, fTiming.MinWait), false, news::Foreground};
    }
    if (fOwed) {
        // Events already asked for the next pass: wait for its frame, on time.
        return {std::max(fLastPass + fTiming.FrameInterval - now, fTiming.MinWait), true};
    }
    std::int64_t next = fLastPass + PassInterval(now);
    if (!TrustsEvents(now)) {
        // Looks come oftener than passes: a pass due waits for the next look,
        // so that one wake-up does both.
        next = fLastLook + fTiming.LookInterval;
    }
    return {std::max(next - now, fTiming.MinWait), false};
}

}  // namespace core
