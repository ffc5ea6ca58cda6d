#pragma once

#include <optional>
#include <string>

#include "core/shadow_settings.h"

namespace sombrix {

// Fills settings from "property.ini" in the current directory, if there is
// one. Never fails: whatever the file lacks keeps its current value.
void LoadSettings(core::ShadowSettings& settings);

// Replaces "property.ini" in the current directory in one step; a save that
// fails leaves the old file as it was. On failure, the text to show the user.
std::optional<std::u16string> SaveSettings(const core::ShadowSettings& settings);

}  // namespace sombrix
