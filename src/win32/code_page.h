#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ui {

// The code page a new console reads a batch file in (the OEM code page).
unsigned ConsoleCodePage();

// text in the code page, or nothing when any character would not come back
// as itself (no best-fit stand-ins, no "?").
std::optional<std::vector<std::uint8_t>> EncodeExactly(std::u16string_view text, unsigned code_page);

}  // namespace ui
