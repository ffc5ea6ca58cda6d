#pragma once

#include <optional>
#include <string>

#include "core/shadow_settings.h"

namespace sombrix {

// Chooses the file that this run keeps its settings in (see
// ChooseSettingsFile) and fills settings from it, if it is there. Never
// fails: whatever the file lacks keeps its current value. Returns the file's
// path, which the save must be given.
[[nodiscard]] std::u16string LoadSettings(core::ShadowSettings& settings);

// Replaces the file at path (the one LoadSettings chose) in one step, making
// its folder first if there is none; a save that fails leaves the old file as
// it was. On failure, the text to show the user.
std::optional<std::u16string> SaveSettings(const std::u16string& path, const core::ShadowSettings& settings);

}  // namespace sombrix
