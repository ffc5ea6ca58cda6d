#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string_view>

#include "win32/painted_control.h"
#include "win32/system_pick_source.h"

namespace common {

class TFormDusklet_1;

// A small square with a target symbol that picks a window by pointing at it:
// the user presses the left button on it, drags the pointer onto any window
// and lets go. While dragging, the top-level window under the pointer is
// covered by the red overlay; the release reports it, Escape (the control
// keeps the keyboard while dragging) or a lost mouse capture or focus cancels. The
// pointer falls through the overlay, the strips of both programs and every
// window of this program. Windows are only read, never changed.
//
// The host creates it on a form or page, sizes it in its layout to
// Scale(kSize) square, and handles OnFound.
class WindowFinder : public ui::PaintedControl {
public:
    // The side of the square at 96 DPI.
    static constexpr int kSize = 32;

    WindowFinder();
    ~WindowFinder() override;

    // A tab stop; accessible_name is what a screen reader says for it. It
    // starts kSize square at parent's DPI, at parent's top left corner.
    void Create(HWND parent, std::u16string_view accessible_name);

    // The overlay to show over the window under the pointer, made and owned by
    // the host (it may show it for its own ends between drags); null: the
    // finder makes its own on the first drag.
    void SetOverlay(TFormDusklet_1* overlay);

    bool Dragging() const { return fDragging; }

    // The window under the pointer changed during a drag (null: none now).
    std::function<void(HWND window)> OnHover;
    // The drag ended with the button's release over window (null when no
    // window was under the pointer).
    std::function<void(HWND window)> OnFound;
    // The drag ended without a window: Escape, or the mouse capture or the
    // keyboard focus was taken away (a system dialog, Alt+Tab).
    std::function<void()> OnCancel;

protected:
    void Paint(HDC dc, const RECT& client) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void BeginDrag();
    // The pointer is at point (screen coordinates).
    void Track(POINT point);
    void EndDrag(bool found);
    TFormDusklet_1& Overlay();
    void HideOverlay();

    ui::SystemPickSource fDesktop;
    bool fDragging = false;
    HWND fHovered = nullptr;
    TFormDusklet_1* fOverlay = nullptr;
    std::unique_ptr<TFormDusklet_1> fOwnOverlay;
};

}  // namespace common
