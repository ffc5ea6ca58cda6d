// Any bytes as an executable image: the import tables, the delay imports and
// the load configuration read without a crash or a read beyond the bytes,
// and pointing the load configuration directory changes only the directory.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/dll_search.h"
#include "core/load_config_mark.h"
#include "core/pe_imports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly size bytes, so that a read past them is caught.
    std::vector<std::uint8_t> image(data, data + size);
    const auto imports = core::ReadImageImports(image);
    if (imports) {
        core::ImportsFoundThroughProgramFolder(*imports);
    }
    const std::vector<std::uint8_t> before = image;
    if (core::PointLoadConfigAtSection(image, core::kLoadConfigSection)) {
        std::size_t changed = 0;
        for (std::size_t i = 0; i < size; ++i) {
            changed += image[i] != before[i];
        }
        // The directory's two fields, nothing else.
        if (changed > 8 || !core::ReadImageImports(image) != !imports) {
            std::abort();
        }
    } else if (image != before) {
        std::abort();
    }
    return 0;
}
