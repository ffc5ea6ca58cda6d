#pragma once

#include <cstdint>

#include "core/class_name_list.h"

namespace core {

// The user's settings of the shadow program. Colours are ARGB: alpha in bits
// 24-31, red 16-23, green 8-15, blue 0-7.
struct ShadowSettings {
    explicit ShadowSettings(TextCompare compare)
        : IncludeClassNames(compare), ExcludeClassNames(compare), ExcludePrograms(compare), IncludePrograms(compare) {}

    std::int32_t ShadowSize = 0;
    std::uint32_t ShadowColor = 0;
    std::uint32_t ShadowColorF = 0;
    std::uint32_t IncludeWStyle = 0;
    std::uint32_t IncludeWStyleEx = 0;
    std::uint32_t ExcludeWStyle = 0;
    std::uint32_t ExcludeWStyleEx = 0;
    std::uint32_t SampleBackColor = 0;
    std::int32_t InnerShift = 0;
    std::int32_t ShadowMode = 0;
    std::int32_t Sigmoid = 0;
    std::int32_t ShowDelay = 0;
    std::int32_t ShowDuration = 0;
    bool AutoCheck = false;
    ClassNameList IncludeClassNames;
    ClassNameList ExcludeClassNames;
    // Where the silhouette that casts the shadow lies against the window's
    // frame: pixels at 96 DPI, within -ShadowOffsetLimit..ShadowOffsetLimit.
    std::int32_t ShadowOffsetX = 0;
    std::int32_t ShadowOffsetY = 0;
    bool PauseFullScreen = false;
    // Executable file names ("game.exe"), kept and compared as class names are.
    ClassNameList ExcludePrograms;
    ClassNameList IncludePrograms;

    bool operator==(const ShadowSettings&) const = default;
};

// The one home of the default values: the pages' reset buttons take them from
// here, and fresh settings from what the pages reset to.
namespace defaults {
inline constexpr std::int32_t ShadowSize = 18;
inline constexpr std::uint32_t ShadowColor = 0x4B000000;
inline constexpr std::uint32_t ShadowColorF = 0x80000000;
inline constexpr std::uint32_t IncludeWStyle = 0x10400000;  // visible, dialog frame
inline constexpr std::uint32_t IncludeWStyleEx = 0;
inline constexpr std::uint32_t ExcludeWStyle = 0;
inline constexpr std::uint32_t ExcludeWStyleEx = 0;
inline constexpr std::uint32_t SampleBackColor = 0xFFFFFFFF;
inline constexpr std::int32_t InnerShift = 3;
inline constexpr std::int32_t ShadowMode = 2;  // sigmoid
inline constexpr std::int32_t Sigmoid = 40;
inline constexpr std::int32_t ShowDelay = 300;
inline constexpr std::int32_t ShowDuration = 300;
inline constexpr bool AutoCheck = true;
inline constexpr std::u16string_view IncludeClassName = u"DV2ControlHost";
inline constexpr std::int32_t ShadowOffsetX = 0;  // straight beneath, as before offsets
inline constexpr std::int32_t ShadowOffsetY = 0;
inline constexpr bool PauseFullScreen = false;
}  // namespace defaults

// The farthest the shadow is shifted either way: beyond it the shadow of one
// window falls on its neighbours more than under itself.
inline constexpr std::int32_t ShadowOffsetLimit = 20;

// Every field to its default; the include class list holds "DV2ControlHost",
// every other list is empty.
void SetDefaultSettings(ShadowSettings& settings);

}  // namespace core
