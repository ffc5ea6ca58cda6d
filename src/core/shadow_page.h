#pragma once

#include <algorithm>
#include <cstdint>

#include "core/shadow_bitmap.h"  // SigmoidR
#include "core/shadow_settings.h"

namespace core {

// ARGB to the colour-reference order of swatches and the colour chooser, and
// back: bits 0-7 and 16-23 change places, bits 8-15 stay, bits 24-31 are
// cleared (a colour reference has no alpha).
constexpr std::uint32_t SwapRedBlue(std::uint32_t color) {
    return (color >> 16 & 0xFF) | (color & 0xFF00) | (color & 0xFF) << 16;
}

// The colour a shadow row of the page stands for: the swatch's colour
// (colour-reference order) with the opacity bar's position as alpha.
constexpr std::uint32_t ShadowColorFromControls(std::uint32_t swatch, int opacity) {
    return SwapRedBlue(swatch) | static_cast<std::uint32_t>(std::clamp(opacity, 0, 255)) << 24;
}

// The sample background from a colour the user picked: always opaque, so the
// preview never turns translucent.
constexpr std::uint32_t SampleBackColorFromChooser(std::uint32_t chosen) {
    return SwapRedBlue(chosen) | 0xFF000000;
}

// The range of one track bar of the page.
struct PageRange {
    int Min;
    int Max;
    constexpr int Clamp(std::int64_t value) const {
        return static_cast<int>(std::clamp<std::int64_t>(value, Min, Max));
    }
};

inline constexpr PageRange kShadowSizeRange{2, 50};
inline constexpr PageRange kInnerShiftRange{0, 30};
inline constexpr PageRange kSigmoidRange{1, 100};
inline constexpr PageRange kShowDelayRange{0, 5000};
inline constexpr PageRange kShowDurationRange{0, 5000};
inline constexpr PageRange kOpacityRange{0, 255};
inline constexpr PageRange kShadowOffsetRange{-ShadowOffsetLimit, ShadowOffsetLimit};

// The style list has no selection for a mode it does not offer.
inline constexpr int kNoShadowMode = -1;


// What the shadow page edits: the look of the shadow. The sample background
// is not among them: the page writes it straight into the settings. A
// default-constructed one holds the defaults that the reset button restores.
struct ShadowPageValues {
    std::int32_t ShadowSize = defaults::ShadowSize;
    std::int32_t ShadowMode = defaults::ShadowMode;
    std::int32_t InnerShift = defaults::InnerShift;
    std::int32_t Sigmoid = defaults::Sigmoid;
    std::int32_t ShowDelay = defaults::ShowDelay;
    std::int32_t ShowDuration = defaults::ShowDuration;
    std::uint32_t ShadowColor = defaults::ShadowColor;
    std::uint32_t ShadowColorF = defaults::ShadowColorF;
    // Every shadow waits while a full-screen program is in front.
    bool PauseFullScreen = false;
    std::int32_t ShadowOffsetX = defaults::ShadowOffsetX;
    std::int32_t ShadowOffsetY = defaults::ShadowOffsetY;

    bool operator==(const ShadowPageValues&) const = default;
};

// The values as the page's controls hold them: every number within its bar's
// range, a mode the list does not offer as kNoShadowMode. Colours pass
// unchanged (the opacity bar spans every alpha).
ShadowPageValues ClampPageValues(const ShadowPageValues& values);

// What the page shows once the main window has loaded it from the settings
// (values from a damaged file end up within the page's ranges).
ShadowPageValues PageValuesFromSettings(const ShadowSettings& settings);

// Apply: the page's values into the fields of the same names, as they are
// (a mode of kNoShadowMode included: the engine then draws no shadow).
void ApplyPageValues(const ShadowPageValues& values, ShadowSettings& settings);

}  // namespace core
