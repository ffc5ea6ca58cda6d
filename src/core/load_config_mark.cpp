#include "core/load_config_mark.h"

#include "core/pe_image.h"

namespace core {

namespace {
constexpr std::size_t kLoadConfigDirectory = 10;

void WriteU32(std::span<std::uint8_t> file, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}
}  // namespace

bool PointLoadConfigAtSection(std::span<std::uint8_t> file, std::string_view section) {
    const auto image = PeImage::Parse(file);
    if (!image) {
        return false;
    }
    const auto directory_at = image->DataDirectoryOffset(kLoadConfigDirectory);
    for (const PeImage::Section& s : image->Sections()) {
        if (s.name != section) {
            continue;
        }
        const auto size = image->ReadAt(s.rva, 4);
        if (!directory_at || !size || *size < 4 || *size > s.raw_size) {
            return false;
        }
        // Parse checked that the directory lies inside the file.
        WriteU32(file, *directory_at, s.rva);
        WriteU32(file, *directory_at + 4, static_cast<std::uint32_t>(*size));
        return true;
    }
    return false;
}

}  // namespace core
