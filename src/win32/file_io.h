#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ui {

// The whole file, or nothing when it is missing or unreadable. Links are
// followed. Files beyond max_bytes are read only that far.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::u16string& path,
                                                       std::size_t max_bytes = 64u << 20);

// Creates the file anew (replacing any old one) and writes bytes. Returns the
// system error code, 0 on success.
unsigned long WriteWholeFile(const std::u16string& path, std::span<const std::uint8_t> bytes);

// The full path that a bare or relative name resolves to now.
std::u16string FullPathOf(const std::u16string& name);

}  // namespace ui
