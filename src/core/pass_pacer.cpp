#include "core/pass_pacer.h"

#include <algorithm>

namespace core {

bool PassPacer::RectDue(std::int64_t now, WindowHandle foreground) const {
    return !fPassed || foreground != fForeground || now - fLastRectRead >= fTiming.RectInterval;
}

bool PassPacer::PassDue(std::int64_t now, WindowHandle foreground, const std::optional<Rect>& rect) {
    bool moved = foreground != fForeground;
    fForeground = foreground;
    if (rect) {
        moved = moved || *rect != fForegroundRect;
        fForegroundRect = *rect;
        fLastRectRead = now;
    }
    if (!fPassed || fWoken || moved) {
        fWoken = false;
        fLastActivity = now;
        return true;
    }
    return now - fLastPass >= PassInterval(now);
}

void PassPacer::PassDone(std::int64_t now, bool changed) {
    fPassed = true;
    fLastPass = now;
    if (changed) {
        fLastActivity = now;
    }
}

std::int64_t PassPacer::PassInterval(std::int64_t now) const {
    return now - fLastActivity < fTiming.StillAfter ? fTiming.BusyPassInterval : fTiming.StillPassInterval;
}

std::int64_t PassPacer::WaitAfterLook(std::int64_t look_started, std::int64_t now) const {
    return std::clamp(look_started + fTiming.LookInterval - now, fTiming.MinWait, fTiming.LookInterval);
}

}  // namespace core
