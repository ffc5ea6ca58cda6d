#include "core/shadow_page.h"

#include "core/shadow_kind.h"

namespace core {

ShadowPageValues ClampPageValues(const ShadowPageValues& v) {
    ShadowPageValues c = v;
    c.ShadowSize = kShadowSizeRange.Clamp(v.ShadowSize);
    c.ShadowMode = ShadowModeFromSetting(v.ShadowMode) ? v.ShadowMode : kNoShadowMode;
    c.InnerShift = kInnerShiftRange.Clamp(v.InnerShift);
    c.Sigmoid = kSigmoidRange.Clamp(v.Sigmoid);
    c.ShowDelay = kShowDelayRange.Clamp(v.ShowDelay);
    c.ShowDuration = kShowDurationRange.Clamp(v.ShowDuration);
    c.ShadowOffsetX = kShadowOffsetRange.Clamp(v.ShadowOffsetX);
    c.ShadowOffsetY = kShadowOffsetRange.Clamp(v.ShadowOffsetY);
    return c;
}

namespace {
// Calls visit(page field, settings field) for each value the page shows: the
// one list of what loading the page reads and Apply writes.
template <typename Visit>
void ForEachPageField(Visit visit) {
    visit(&ShadowPageValues::ShadowSize, &ShadowSettings::ShadowSize);
    visit(&ShadowPageValues::ShadowMode, &ShadowSettings::ShadowMode);
    visit(&ShadowPageValues::InnerShift, &ShadowSettings::InnerShift);
    visit(&ShadowPageValues::Sigmoid, &ShadowSettings::Sigmoid);
    visit(&ShadowPageValues::ShowDelay, &ShadowSettings::ShowDelay);
    visit(&ShadowPageValues::ShowDuration, &ShadowSettings::ShowDuration);
    visit(&ShadowPageValues::ShadowColor, &ShadowSettings::ShadowColor);
    visit(&ShadowPageValues::ShadowColorF, &ShadowSettings::ShadowColorF);
    visit(&ShadowPageValues::ShadowOffsetX, &ShadowSettings::ShadowOffsetX);
    visit(&ShadowPageValues::ShadowOffsetY, &ShadowSettings::ShadowOffsetY);
    visit(&ShadowPageValues::PauseFullScreen, &ShadowSettings::PauseFullScreen);
}
}  // namespace

ShadowPageValues PageValuesFromSettings(const ShadowSettings& s) {
    ShadowPageValues v;
    // The parameters are auto because the fields differ in type: signed numbers, unsigned colours.
    ForEachPageField([&](auto page_field, auto settings_field) { v.*page_field = s.*settings_field; });
    // A stored ShadowSize of 500 loads as 50.
    return ClampPageValues(v);
}

void ApplyPageValues(const ShadowPageValues& v, ShadowSettings& s) {
    ForEachPageField([&](auto page_field, auto settings_field) { s.*settings_field = v.*page_field; });
}

}  // namespace core
