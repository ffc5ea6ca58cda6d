#include "core/shadow_settings.h"

#include "core/shadow_page.h"
#include "core/window_rule_page.h"

namespace core {

// Fresh settings are what the pages' reset buttons restore, and the values
// that no page resets.
void SetDefaultSettings(ShadowSettings& s) {
    ApplyPageValues(ShadowPageValues{}, s);
    for (const WindowRule rule : {WindowRule::Exclude, WindowRule::Include}) {
        ApplyRuleValues(DefaultRuleValues(rule), rule, s);
    }
    s.SampleBackColor = defaults::SampleBackColor;
    s.AutoCheck = defaults::AutoCheck;
    s.PauseFullScreen = defaults::PauseFullScreen;
    s.ExcludePrograms.Clear();
    s.IncludePrograms.Clear();
}

}  // namespace core
