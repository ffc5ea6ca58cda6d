#include "win32/engine/form_dusklet.h"

#include "core/shadow_bitmap.h"
#include "win32/trace.h"
#include "win32/wide.h"

namespace ui {

namespace {
// The fade's timer, the design's Timer1.
constexpr UINT_PTR kTimer1 = 1;
// The system rounds this up to its minimum; the fade follows the clock, not
// the number of timer events.
constexpr UINT kTimerInterval = 1;
}  // namespace

TFormDusklet_1::TFormDusklet_1() {
    // Unowned, so it follows no other window of ours in z-order; transparent
    // to the mouse; no taskbar button; never the active window, not even when
    // the system hands the activation to the window beneath one that closes.
    CreateCustom(W(kClassName.data()), WS_POPUP,
                 WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, nullptr, u"FormDusklet_1", 0,
                 0, 1, 1);
    SyncTimer();
}

TFormDusklet_1::~TFormDusklet_1() { Destroy(); }

core::WindowHandle TFormDusklet_1::Handle() const { return reinterpret_cast<core::WindowHandle>(Window::Handle()); }

void TFormDusklet_1::SetLook(const core::StripLook& look) { fLayer.SetLook(look); }

void TFormDusklet_1::SetAlpha(std::uint8_t alpha) {
    if (alpha == fLayer.Alpha()) {
        return;  // every engine pass writes it; the common case costs nothing
    }
    const bool redraw = fLayer.WriteAlpha(alpha, ::GetTickCount());
    SyncTimer();
    if (redraw) {
        UpdateLayer();
    }
}

void TFormDusklet_1::SetShadowColor(std::uint32_t color) {
    if (fLayer.WriteShadowColor(color)) {
        UpdateLayer();
    }
}

void TFormDusklet_1::SetShape(const core::StripShape& shape) {
    // Mostly the placement that follows resizes the window, and its WM_SIZE
    // redraws; a strip cut by a monitor's edge can keep its size and show
    // another part of the whole strip.
    if (fLayer.WriteShape(shape)) {
        UpdateLayer();
    }
}

void TFormDusklet_1::Hide() {
    // Only off the screen: the layer, its bitmap and a running fade stay, so
    // that the next placement shows the strip as it was.
    if (!::SetWindowPos(Window::Handle(), nullptr, 0, 0, 0, 0,
                        SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER)) {
        TraceError(u"TFormDusklet_1: SetWindowPos hide", ::GetLastError());
    }
}

void TFormDusklet_1::SyncTimer() {
    HWND hwnd = Window::Handle();
    if (!hwnd || fLayer.TimerEnabled() == fTimerRunning) {
        return;
    }
    fTimerRunning = fLayer.TimerEnabled();
    if (fTimerRunning) {
        if (!::SetTimer(hwnd, kTimer1, kTimerInterval, nullptr)) {
            TraceError(u"TFormDusklet_1: SetTimer", ::GetLastError());
        }
    } else {
        ::KillTimer(hwnd, kTimer1);
    }
}

void TFormDusklet_1::Timer1Timer() {
    if (fLayer.TimerTick(::GetTickCount())) {
        UpdateLayer();
    }
    SyncTimer();
}

void TFormDusklet_1::UpdateLayer() {
    HWND hwnd = Window::Handle();
    RECT r{};
    if (!hwnd || !::GetWindowRect(hwnd, &r)) {
        return;
    }
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const core::LayerRedraw redraw = fLayer.UpdateLayer(width, height);
    if (redraw.Resize && !fShadowImage.Resize(width, height)) {
        return;  // out of memory: keep what is on screen
    }
    if (redraw.Generate) {
        const core::StripLook& look = fLayer.Look();
        core::GenerateStrip(
            core::PixelView(fShadowImage.TopRow(), fShadowImage.Width(), fShadowImage.Height(), fShadowImage.RowStep()),
            look.Side, look.Mode, redraw.Color, look.SigmoidR, fLayer.Shape());
    }
    if (!redraw.Push) {
        return;
    }
    if (redraw.FirstPush) {
        ::SetWindowLongW(hwnd, GWL_EXSTYLE, ::GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    }
    BLENDFUNCTION blend{AC_SRC_OVER, 0, redraw.ConstantAlpha, AC_SRC_ALPHA};
    SIZE size{fShadowImage.Width(), fShadowImage.Height()};
    POINT source{0, 0};
    // A failed update leaves the old content; the next change pushes again.
    if (!::UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, fShadowImage.Dc(), &source, 0, &blend, ULW_ALPHA)) {
        TraceError(u"TFormDusklet_1: UpdateLayeredWindow", ::GetLastError());
    }
}

LRESULT TFormDusklet_1::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_SIZE:
            UpdateLayer();
            return 0;
        case WM_TIMER:
            if (wparam == kTimer1) {
                Timer1Timer();
                return 0;
            }
            break;
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            break;
    }
    return DefaultHandler(message, wparam, lparam);
}

}  // namespace ui
