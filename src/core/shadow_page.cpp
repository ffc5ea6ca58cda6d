#include "core/shadow_page.h"


namespace core {

ShadowPageValues ClampPageValues(const ShadowPageValues& v) {
    ShadowPageValues c = v;
    c.ShadowSize = kShadowSizeRange.Clamp(v.ShadowSize);
    c.ShadowMode = v.ShadowMode >= 0 && v.ShadowMode <= 2 ? v.ShadowMode : kNoShadowMode;
    c.InnerShift = kInnerShiftRange.Clamp(v.InnerShift);
    c.Sigmoid = kSigmoidRange.Clamp(v.Sigmoid);
    c.ShowDelay = kShowDelayRange.Clamp(v.ShowDelay);
    c.ShowDuration = kShowDurationRange.Clamp(v.ShowDuration);
    return c;
}

ShadowPageValues PageValuesFromSettings(const ShadowSettings& s) {
    ShadowPageValues v;
    v.ShadowSize = s.ShadowSize;
    v.ShadowMode = s.ShadowMode;
    v.InnerShift = s.InnerShift;
    v.Sigmoid = s.Sigmoid;
    v.ShowDelay = s.ShowDelay;
    v.ShowDuration = s.ShowDuration;
    v.ShadowColor = s.ShadowColor;
    v.ShadowColorF = s.ShadowColorF;
    return ClampPageValues(v);
}

void ApplyPageValues(const ShadowPageValues& v, ShadowSettings& s) {
    s.ShadowSize = v.ShadowSize;
    s.ShadowMode = v.ShadowMode;
    s.InnerShift = v.InnerShift;
    s.Sigmoid = v.Sigmoid;
    s.ShowDelay = v.ShowDelay;
    s.ShowDuration = v.ShowDuration;
    s.ShadowColor = v.ShadowColor;
    s.ShadowColorF = v.ShadowColorF;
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
