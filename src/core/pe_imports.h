#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace core {

// One DLL an image imports and the functions it takes from it by name
// (those taken by ordinal have none).
struct ImportedDll {
    std::string name;  // as the image spells it
    std::vector<std::string> functions;

    friend bool operator==(const ImportedDll&, const ImportedDll&) = default;
};

// What the loader reads from an image to find the DLLs it needs.
struct ImageImports {
    bool is_64bit = false;
    std::vector<ImportedDll> static_imports;  // resolved before the image runs
    std::vector<ImportedDll> delay_imports;   // loaded at their first call
    // The load configuration's DependentLoadFlags: the LOAD_LIBRARY_SEARCH
    // flags that the static imports are looked up with. Nothing when the
    // image has no load configuration that reaches the field.
    std::optional<std::uint16_t> dependent_load_flags;
};

// Nothing when the bytes are not a whole PE image or one of its import
// tables runs outside the file or past its bounds.
std::optional<ImageImports> ReadImageImports(std::span<const std::uint8_t> file);

}  // namespace core
