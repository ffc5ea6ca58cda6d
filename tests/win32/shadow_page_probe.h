// The shadow page's controls, for the tests that drive the page as a user
// does; the page keeps them private otherwise.
#pragma once

#include "sombrix/frame_property_shadow.h"

namespace sombrix {

class ShadowPageProbe {
public:
    explicit ShadowPageProbe(TFrameProperty_Shadow& page) : fPage(page) {}

    ui::Edit& ESize() const { return fPage.ESize; }
    ui::Edit& EInnerShift() const { return fPage.EInnerShift; }
    ui::Edit& ESigmoid() const { return fPage.ESigmoid; }
    ui::Edit& EShowDelay() const { return fPage.EShowDelay; }
    ui::Edit& EShowDuration() const { return fPage.EShowDuration; }
    ui::Edit& EOffsetX() const { return fPage.EOffsetX; }
    ui::Edit& EOffsetY() const { return fPage.EOffsetY; }
    ui::TrackBar& TBOffsetY() const { return fPage.TBOffsetY; }
    ui::Edit& EShadow() const { return fPage.EShadow; }
    ui::Edit& EShadowF() const { return fPage.EShadowF; }
    ui::TrackBar& TBSize() const { return fPage.TBSize; }
    ui::TrackBar& TBShadow() const { return fPage.TBShadow; }
    ui::ComboBox& CBShadowMode() const { return fPage.CBShadowMode; }
    ui::ColorSwatch& ShapeShadow() const { return fPage.ShapeShadow; }
    ui::ColorSwatch& ShapeShadowF() const { return fPage.ShapeShadowF; }
    ui::PaintBox& PBSample() const { return fPage.PBSample; }
    ui::Button& BtnReset() const { return fPage.BtnReset; }
    ui::CheckBox& CBPauseFullScreen() const { return fPage.CBPauseFullScreen; }

private:
    TFrameProperty_Shadow& fPage;
};

}  // namespace sombrix
