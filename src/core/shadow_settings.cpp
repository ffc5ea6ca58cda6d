/*
 * Puts one settings object back to the default constants, field by field and in place, so whatever
 * it held before is lost.
 */
#include "core/shadow_settings.h"

namespace core {

void SetDefaultSettings(ShadowSettings& s) {
    s.ShadowSize = defaults::ShadowSize;
    s.ShadowColor = defaults::ShadowColor;
    s.ShadowColorF = defaults::ShadowColorF;
    s.IncludeWStyle = defaults::IncludeWStyle;
    s.IncludeWStyleEx = defaults::IncludeWStyleEx;
    s.ExcludeWStyle = defaults::ExcludeWStyle;
    s.ExcludeWStyleEx = defaults::ExcludeWStyleEx;
    s.SampleBackColor = defaults::SampleBackColor;
    s.InnerShift = defaults::InnerShift;
    s.ShadowMode = defaults::ShadowMode;
    s.Sigmoid = defaults::Sigmoid;
    s.ShowDelay = defaults::ShowDelay;
    s.ShowDuration = defaults::ShowDuration;
    s.AutoCheck = defaults::AutoCheck;
    // The list is emptied before the add; otherwise names from earlier settings would stay beside
    // the default one.
    s.IncludeClassNames.Clear();
    s.IncludeClassNames.Add(defaults::IncludeClassName);
    s.ExcludeClassNames.Clear();
}

}  // namespace core
