// Any bytes as an executable image: the import tables, the delay imports and
// the load configuration read without a crash or a read beyond the bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/dll_search.h"
#include "core/pe_imports.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly size bytes, so that a read past them is caught.
    std::vector<std::uint8_t> image(data, data + size);
    const auto imports = core::ReadImageImports(image);
    if (imports) {
        core::ImportsFoundThroughProgramFolder(*imports);
    }
    return 0;
}
