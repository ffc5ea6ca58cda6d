#include "common/window_finder.h"

#include <windowsx.h>

#include <algorithm>

#include "common/form_overlay.h"
#include "core/window_pick.h"
#include "win32/dpi.h"
#include "win32/unique_handle.h"

namespace common {

namespace {
using PenHandle = ui::UniqueHandle<ui::GdiObjectTraits<HPEN>>;

HCURSOR CrossCursor() {
    return ::LoadCursorW(nullptr, IDC_CROSS);
}

// A mouse message's point, from the control's client area to the screen
// (while the mouse is captured it may lie far outside the control).
POINT ScreenPoint(HWND control, LPARAM lparam) {
    POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ::ClientToScreen(control, &point);
    return point;
}

// The target: a ring crossed by two hairs that reach past it.
void DrawTarget(HDC dc, const RECT& well) {
    const int side = std::min(well.right - well.left, well.bottom - well.top);
    const int cx = (well.left + well.right) / 2;
    const int cy = (well.top + well.bottom) / 2;
    const int ring = side * 3 / 10;
    const int hair = side * 4 / 10;
    const PenHandle pen(::CreatePen(PS_SOLID, std::max(1, side / 14), ::GetSysColor(COLOR_WINDOWTEXT)));
    const ui::SelectedObject pen_in(dc, pen.Get());
    const ui::SelectedObject hollow(dc, ::GetStockObject(NULL_BRUSH));
    ::Ellipse(dc, cx - ring, cy - ring, cx + ring + 1, cy + ring + 1);
    ::MoveToEx(dc, cx - hair, cy, nullptr);
    ::LineTo(dc, cx + hair + 1, cy);
    ::MoveToEx(dc, cx, cy - hair, nullptr);
    ::LineTo(dc, cx, cy + hair + 1);
}
}  // namespace

WindowFinder::WindowFinder() = default;

WindowFinder::~WindowFinder() {
    // No events from a finder that is going: its host may be going too.
    if (fDragging) {
        fDragging = false;
        HideOverlay();
    }
    Destroy();
}

void WindowFinder::Create(HWND parent, std::u16string_view accessible_name) {
    CreatePainted(L"common.WindowFinder", parent, true);
    // The text is never drawn; the accessibility tree reads it as the name.
    SetText(accessible_name);
    const int side = ui::ScaleForDpi(kSize, ui::DpiOf(parent));
    SetBounds(0, 0, side, side);
}

void WindowFinder::SetOverlay(TFormDusklet_1* overlay) {
    if (fDragging) {
        HideOverlay();
        fHovered = nullptr;  // the next move places the new one
    }
    fOverlay = overlay;
}

TFormDusklet_1& WindowFinder::Overlay() {
    if (fOverlay) {
        return *fOverlay;
    }
    if (!fOwnOverlay) {
        fOwnOverlay = std::make_unique<TFormDusklet_1>();
    }
    return *fOwnOverlay;
}

void WindowFinder::HideOverlay() {
    TFormDusklet_1* overlay = fOverlay ? fOverlay : fOwnOverlay.get();
    if (overlay) {
        overlay->Hide();
    }
}

void WindowFinder::BeginDrag() {
    if (fDragging) {
        return;
    }
    // The keyboard stays here for Escape.
    ::SetFocus(Handle());
    ::SetCapture(Handle());
    if (::GetCapture() != Handle()) {
        return;  // without the mouse there is no drag to follow
    }
    fDragging = true;
    fHovered = nullptr;
    ::SetCursor(CrossCursor());
    Repaint();  // the symbol has left the control: it is under the pointer
}

void WindowFinder::Track(POINT point) {
    const std::optional<core::WindowHandle> picked =
        core::PickWindowAt(fDesktop, ::GetCurrentProcessId(), core::Point{point.x, point.y});
    HWND window = picked ? reinterpret_cast<HWND>(*picked) : nullptr;
    if (window == fHovered) {
        return;
    }
    fHovered = window;
    const std::optional<core::Rect> covered = picked ? core::HighlightRect(fDesktop, *picked) : std::nullopt;
    if (covered) {
        Overlay().PlaceOver(*covered);
    } else {
        HideOverlay();
    }
    if (OnHover) {
        OnHover(window);
    }
}

void WindowFinder::EndDrag(bool found) {
    HWND window = found ? fHovered : nullptr;
    // Not dragging before the capture goes: our own release is no cancel.
    fDragging = false;
    fHovered = nullptr;
    HideOverlay();
    if (::GetCapture() == Handle()) {
        ::ReleaseCapture();
    }
    Repaint();
    if (found) {
        if (OnFound) {
            OnFound(window);
        }
    } else if (OnCancel) {
        OnCancel();
    }
}

void WindowFinder::Paint(HDC dc, const RECT& client) {
    RECT well = client;
    ::DrawEdge(dc, &well, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    ::FillRect(dc, &well, ::GetSysColorBrush(COLOR_WINDOW));
    if (!fDragging) {
        DrawTarget(dc, well);
    }
}

LRESULT WindowFinder::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            BeginDrag();
            return 0;
        case WM_MOUSEMOVE:
            if (fDragging) {
                ::SetCursor(CrossCursor());
                Track(ScreenPoint(Handle(), lparam));
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (fDragging) {
                Track(ScreenPoint(Handle(), lparam));
                EndDrag(true);
                return 0;
            }
            break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            if (fDragging) {
                return 0;
            }
            break;
        case WM_SETCURSOR:
            if (fDragging) {
                ::SetCursor(CrossCursor());
                return TRUE;
            }
            break;
        case WM_GETDLGCODE:
            // Escape is ours while dragging, not the form's cancel.
            if (fDragging) {
                return DLGC_WANTALLKEYS;
            }
            break;
        case WM_KEYDOWN:
        case WM_CHAR:
            if (fDragging) {
                if (message == WM_KEYDOWN && wparam == VK_ESCAPE) {
                    EndDrag(false);
                }
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            // Someone else took the mouse (a system dialog, Alt+Tab).
            if (fDragging && reinterpret_cast<HWND>(lparam) != Handle()) {
                EndDrag(false);
            }
            break;
        case WM_KILLFOCUS:
            // Without the keyboard, Escape could no longer end the drag.
            if (fDragging) {
                EndDrag(false);
            }
            break;
        default:
            break;
    }
    return PaintedControl::HandleMessage(message, wparam, lparam);
}

}  // namespace common
