#pragma once

#include "core/desktop.h"
#include "core/strip_layer.h"
#include "core/window_rules.h"
#include "win32/dib_surface.h"
#include "win32/window.h"

namespace ui {

// TFormDusklet_1, the design's name for one shadow strip: a click-through,
// per-pixel-alpha tool window beside one edge of a target window. The engine
// places it; it draws and fades itself. (WinLister's red overlay is another
// class of the same name: common::TFormDusklet_1.)
class TFormDusklet_1 : public Window, public core::ShadowStrip {
public:
    // The window class, shared with WinLister's overlay; never renamed.
    static constexpr std::u16string_view kClassName = core::StripClassName;

    TFormDusklet_1();
    ~TFormDusklet_1() override;

    core::WindowHandle Handle() const override;
    void SetLook(const core::StripLook& look) override;
    void SetAlpha(std::uint8_t alpha) override;
    void SetShadowColor(std::uint32_t color) override;
    void SetShape(const core::StripShape& shape) override;
    void Hide() override;

    const core::StripLayer& Layer() const { return fLayer; }

private:
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void UpdateLayer();
    // The fade's timer (kTimer1) ticked.
    void Timer1Timer();
    void SyncTimer();

    core::StripLayer fLayer{core::StripLook{}};
    DibSurface fShadowImage;
    bool fTimerRunning = false;
};

}  // namespace ui
