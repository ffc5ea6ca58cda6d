// Any bytes as "property.ini": loading never crashes or reads out of bounds,
// and what it loads survives a save and a second load unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::ShadowSettings first(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(first);
    // An exact-size copy, so any read past the end is caught.
    const std::vector<std::uint8_t> image(data, data + size);
    core::DecodeSettings(image, first);

    const auto saved = core::EncodeSettings(first);
    core::ShadowSettings second(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(second);
    core::DecodeSettings(saved, second);
    if (!(second == first) || core::EncodeSettings(second) != saved) {
        std::abort();
    }
    return 0;
}
