#pragma once

#include <functional>

#include "win32/window.h"

namespace ui {

// A horizontal track bar with tick marks below it. Setting the position from
// code clamps it to the range and runs OnChange only when the position really
// moves; a user move (keys, mouse, wheel) runs OnChange whenever it moves the
// thumb, so the pages react to both alike.
class TrackBar : public Window {
public:
    void Create(HWND parent);

    // A max below min is taken as min. A position outside the new range is
    // clamped, and OnChange runs then, as for SetPosition.
    void SetRange(int min, int max);
    int Min() const;
    int Max() const;

    int Position() const;
    void SetPosition(int position);

    // How far Page Up / Page Down and a click beside the thumb move it.
    void SetPageSize(int page);
    int PageSize() const;
    // A tick mark every `every` positions from the minimum (at least 1).
    void SetTickFrequency(int every);

    std::function<void()> OnChange;

protected:
    bool OnScroll(WORD code) override;

private:
    void MoveTo(int position);

    // The position OnChange last reported, to tell real moves from the
    // notifications that come without one (end of a drag, a key at the end).
    int fPosition = 0;
};

}  // namespace ui
