/*
 * Wraps the common track bar and reports moves by comparing the control's position with fPosition.
 * Changes from code go through MoveTo, the user's through OnScroll. Both store the new position
 * before running OnChange, so a handler that sets the same position again causes no further call.
 */
#include "win32/trackbar.h"

#include <commctrl.h>

#include <algorithm>

namespace ui {

void TrackBar::Create(HWND parent) {
    CreateControl(TRACKBAR_CLASSW, WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, 0, parent);
    fPosition = Position();
}

void TrackBar::SetRange(int min, int max) {
    // std::clamp needs min <= max; SetRange(10, 5) becomes 10 to 10.
    max = std::max(min, max);
    ::SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, min);
    ::SendMessageW(Handle(), TBM_SETRANGEMAX, TRUE, max);
    // Starts from fPosition because the control may already have pulled its thumb into the range.
    // With fPosition 80 and a new range of 0 to 50, MoveTo(50) still sees a change and runs
    // OnChange.
    MoveTo(std::clamp(fPosition, min, max));
}

int TrackBar::Min() const { return static_cast<int>(::SendMessageW(Handle(), TBM_GETRANGEMIN, 0, 0)); }

int TrackBar::Max() const { return static_cast<int>(::SendMessageW(Handle(), TBM_GETRANGEMAX, 0, 0)); }

int TrackBar::Position() const { return static_cast<int>(::SendMessageW(Handle(), TBM_GETPOS, 0, 0)); }

void TrackBar::SetPosition(int position) { MoveTo(std::clamp(position, Min(), Max())); }

void TrackBar::MoveTo(int position) {
    if (Position() != position) {
        ::SendMessageW(Handle(), TBM_SETPOS, TRUE, position);
    }
    if (position == fPosition) {
        return;
    }
    fPosition = position;
    if (OnChange) {
        OnChange();
    }
}

void TrackBar::SetPageSize(int page) { ::SendMessageW(Handle(), TBM_SETPAGESIZE, 0, std::max(1, page)); }

int TrackBar::PageSize() const { return static_cast<int>(::SendMessageW(Handle(), TBM_GETPAGESIZE, 0, 0)); }

void TrackBar::SetTickFrequency(int every) { ::SendMessageW(Handle(), TBM_SETTICFREQ, std::max(1, every), 0); }

bool TrackBar::OnScroll(WORD) {
    const int now = Position();
    if (now != fPosition) {
        fPosition = now;
        if (OnChange) {
            OnChange();
        }
    }
    return true;
}

}  // namespace ui
