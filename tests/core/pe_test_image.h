#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core::testing_pe {

struct Dll {
    std::string name;
    std::vector<std::string> functions;  // an empty name imports by ordinal
};

// A small PE image as a linker lays it out: headers, one data section with
// the import tables, and a load configuration section when one is asked for.
struct ImageSpec {
    bool is_64bit = true;
    std::vector<Dll> static_imports{};
    std::vector<Dll> delay_imports{};
    // The load configuration's size field and DependentLoadFlags.
    std::optional<std::uint32_t> load_config_size{};
    std::uint16_t dependent_load_flags = 0;
    // Whether the load configuration directory points at it (a linker that
    // leaves it empty does not).
    bool load_config_directory = true;
    // The descriptor tables end without their terminating entry.
    bool unterminated = false;
};

std::vector<std::uint8_t> BuildImage(const ImageSpec& spec);

// The section the image keeps its load configuration in.
inline constexpr char kTestLoadConfigSection[] = ".loadcfg";

}  // namespace core::testing_pe
