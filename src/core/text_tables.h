#pragma once
// The texts of both languages, generated from src/texts/*.txt into the build
// tree (text_tables.cpp). Read them through core/text.h.

#include <array>
#include <string_view>

#include "core/text_id.h"

namespace core::texts {

extern const std::array<std::string_view, kTextCount> kKeys;
extern const std::array<std::u16string_view, kTextCount> kJapanese;
extern const std::array<std::u16string_view, kTextCount> kEnglish;

}  // namespace core::texts
