#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "win32/unique_handle.h"

namespace ui {

// Opens an existing key for reading (never creates one); empty when it is not there.
RegistryKey OpenRegistryKeyForReading(HKEY root, std::u16string_view subkey);

// A REG_DWORD value; nothing when the key or the value is missing or the
// value is of another type.
std::optional<std::uint32_t> ReadRegistryDword(HKEY root, std::u16string_view subkey, std::u16string_view value);

// The desktop window manager's colour (ARGB) as the current user has it.
std::optional<std::uint32_t> ReadDwmColorizationColor();

}  // namespace ui
