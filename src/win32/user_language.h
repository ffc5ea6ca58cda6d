#pragma once

#include "core/text.h"

namespace ui {

// The language of the texts for this user: that of their display language
// (GetUserDefaultUILanguage). Handed to core::SetLanguage once at start.
core::Language LanguageOfUser();

}  // namespace ui
