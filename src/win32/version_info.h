#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ui {

// The full path of this program's executable.
std::u16string ExecutablePath();

// A value of the string table of a file's version resource (first
// translation), e.g. "FileVersion"; empty when the file, the resource, its
// translation table or the key is missing.
std::u16string GetVersionInfoValue(std::u16string_view path, std::u16string_view key);

// The four-part version that a file's version resource gives as its
// "FileVersion"; empty when it has none.
std::u16string GetFileVersion(std::u16string_view path);

// Bytes in the system's ANSI code page as text.
std::u16string DecodeAnsi(std::span<const std::uint8_t> bytes);

}  // namespace ui
