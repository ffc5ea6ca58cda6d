// Any bytes as "property.ini": loading never crashes or reads out of bounds,
// takes no longer than its budget, and what it loads survives a save and a
// second load unchanged.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::ShadowSettings first(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(first);
    // An exact-size copy, so any read past the end is caught.
    const std::vector<std::uint8_t> image(data, data + size);
    // Generous for a fuzzer's inputs (and its instrumentation): a load that
    // grows faster than its input shows here long before a user would wait.
    constexpr auto kBudget = std::chrono::milliseconds(250);
    const auto start = std::chrono::steady_clock::now();
    core::DecodeSettings(image, first);
    if (std::chrono::steady_clock::now() - start > kBudget) {
        std::abort();
    }

    const auto saved = core::EncodeSettings(first);
    core::ShadowSettings second(core::CompareTextOrdinalIgnoreCase);
    core::SetDefaultSettings(second);
    core::DecodeSettings(saved, second);
    if (!(second == first) || core::EncodeSettings(second) != saved) {
        std::abort();
    }
    return 0;
}
