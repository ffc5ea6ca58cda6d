#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace core {

// The section that holds the programs' load configuration. GNU ld 2.40
// links the structure but leaves the image's load configuration directory
// empty, so the build points the directory at this section after linking.
inline constexpr std::string_view kLoadConfigSection = ".loadcfg";

// Points the load configuration directory of a linked image at the
// structure that begins the named section, with the size that its first
// field gives. False, with the file unchanged, when the image has no such
// section, the structure does not fit in it, or the image has no room for
// the directory.
bool PointLoadConfigAtSection(std::span<std::uint8_t> file, std::string_view section);

}  // namespace core
