#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/settings_file_name.h"
#include "core/shadow_settings.h"

namespace core {

// Overwrites settings with what the file image holds. Never fails: a wrong
// signature takes nothing, a version-0 image only size and colours, a
// version-1 image nothing after the exclude text, and any field that the image
// does not wholly hold keeps its current value. The shadow offsets are
// clamped to -ShadowOffsetLimit..ShadowOffsetLimit; every other number is
// taken as it is.
void DecodeSettings(std::span<const std::uint8_t> image, ShadowSettings& settings);

// The version-2 image: the version-1 fields where version 1 has them (65
// bytes plus two per code unit of the two class texts), then the offsets, the
// full-screen pause, and the excluded and the added programs' texts: 82 bytes
// plus two per code unit of the four texts.
std::vector<std::uint8_t> EncodeSettings(const ShadowSettings& settings);

}  // namespace core
