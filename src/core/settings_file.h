#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/settings_file_name.h"
#include "core/shadow_settings.h"

namespace core {

// Overwrites settings with what the file image holds. Never fails: a wrong
// signature takes nothing, a version-0 image only size and colours, and any
// field that the image does not wholly hold keeps its current value.
void DecodeSettings(std::span<const std::uint8_t> image, ShadowSettings& settings);

// The version-1 image: 65 bytes plus two per code unit of the two list texts.
std::vector<std::uint8_t> EncodeSettings(const ShadowSettings& settings);

}  // namespace core
