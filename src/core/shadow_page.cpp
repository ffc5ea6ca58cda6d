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
}
}  // namespace

ShadowPageValues PageValuesFromSettings(const ShadowSettings& s) {
    ShadowPageValues v;
    ForEachPageField([&](auto page_field, auto settings_field) { v.*page_field = s.*settings_field; });
    return ClampPageValues(v);
}

void ApplyPageValues(const ShadowPageValues& v, ShadowSettings& s) {
    ForEachPageField([&](auto page_field, auto settings_field) { s.*settings_field = v.*page_field; });
}

std::optional<std::int32_t> ParseDecimalText(std::u16string_view text) noexcept {
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Up to 2^31, the magnitude of the most negative value.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > kLimit) {
            return std::nullopt;
        }
    }
    if (!negative && magnitude == kLimit) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace core
