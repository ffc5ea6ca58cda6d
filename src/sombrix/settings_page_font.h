#pragma once

#include <string_view>

namespace sombrix {

// The font every page of the settings window shows its Japanese texts in,
// its height in pixels at 96 DPI.
inline constexpr std::u16string_view kSettingsPageFontFace = u"メイリオ";
inline constexpr int kSettingsPageFontHeight = 13;

}  // namespace sombrix
