#include "core/pe_image.h"

#include <algorithm>

namespace core {

namespace {
constexpr std::uint32_t kPeSignature = 0x00004550;
constexpr std::uint16_t kMagicPe32 = 0x010B;
constexpr std::uint16_t kMagicPe32Plus = 0x020B;
constexpr std::size_t kFileHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kDirectorySize = 8;
// The format allows no more; a header that claims more is not an image.
constexpr std::uint32_t kMaxSections = 96;
constexpr std::uint32_t kMaxDirectories = 16;
}  // namespace

std::optional<std::uint64_t> ReadLittleEndian(std::span<const std::uint8_t> bytes, std::uint64_t offset, int size) {
    if (size < 1 || size > 8 || offset > bytes.size() || bytes.size() - offset < static_cast<std::uint64_t>(size)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[static_cast<std::size_t>(offset) + static_cast<std::size_t>(i)];
    }
    return value;
}

std::optional<PeImage> PeImage::Parse(std::span<const std::uint8_t> file) {
    const auto mz = ReadLittleEndian(file, 0, 2);
    const auto pe_at = ReadLittleEndian(file, 0x3C, 4);
    if (!mz || *mz != 0x5A4D || !pe_at || ReadLittleEndian(file, *pe_at, 4) != kPeSignature) {
        return std::nullopt;
    }
    const std::uint64_t header = *pe_at + 4;
    const auto section_count = ReadLittleEndian(file, header + 2, 2);
    const auto optional_size = ReadLittleEndian(file, header + 16, 2);
    const std::uint64_t optional_at = header + kFileHeaderSize;
    const auto magic = ReadLittleEndian(file, optional_at, 2);
    if (!section_count || !optional_size || !magic || *section_count > kMaxSections ||
        (*magic != kMagicPe32 && *magic != kMagicPe32Plus)) {
        return std::nullopt;
    }
    PeImage image;
    image.fFile = file;
    image.fIs64Bit = *magic == kMagicPe32Plus;
    // Where the image base, the directory count and the directories sit
    // differs between the two optional header layouts.
    const auto base = image.fIs64Bit ? ReadLittleEndian(file, optional_at + 24, 8)
                                     : ReadLittleEndian(file, optional_at + 28, 4);
    const std::uint64_t count_at = optional_at + (image.fIs64Bit ? 108 : 92);
    const auto directory_count = ReadLittleEndian(file, count_at, 4);
    if (!base || !directory_count) {
        return std::nullopt;
    }
    image.fImageBase = *base;
    image.fDirectoriesAt = static_cast<std::size_t>(count_at + 4);
    const std::uint64_t directories_end = count_at + 4 + kDirectorySize * std::min<std::uint64_t>(*directory_count, kMaxDirectories);
    if (directories_end > optional_at + *optional_size || directories_end > file.size()) {
        return std::nullopt;
    }
    image.fDirectoryCount = static_cast<std::uint32_t>(std::min<std::uint64_t>(*directory_count, kMaxDirectories));

    const std::uint64_t sections_at = optional_at + *optional_size;
    for (std::uint64_t i = 0; i < *section_count; ++i) {
        const std::uint64_t at = sections_at + i * kSectionHeaderSize;
        const auto rva = ReadLittleEndian(file, at + 12, 4);
        const auto raw_size = ReadLittleEndian(file, at + 16, 4);
        const auto raw_offset = ReadLittleEndian(file, at + 20, 4);
        if (!rva || !raw_size || !raw_offset) {
            return std::nullopt;
        }
        Section section;
        for (std::size_t c = 0; c < 8 && file[static_cast<std::size_t>(at) + c] != 0; ++c) {
            section.name += static_cast<char>(file[static_cast<std::size_t>(at) + c]);
        }
        section.rva = static_cast<std::uint32_t>(*rva);
        section.raw_size = static_cast<std::uint32_t>(*raw_size);
        section.raw_offset = static_cast<std::uint32_t>(*raw_offset);
        image.fSections.push_back(std::move(section));
    }
    return image;
}

std::optional<std::size_t> PeImage::DataDirectoryOffset(std::size_t index) const {
    if (index >= fDirectoryCount) {
        return std::nullopt;
    }
    return fDirectoriesAt + index * kDirectorySize;
}

PeImage::Directory PeImage::DataDirectory(std::size_t index) const {
    const auto at = DataDirectoryOffset(index);
    if (!at) {
        return {};
    }
    // Parse checked that every directory lies inside the file.
    return Directory{static_cast<std::uint32_t>(ReadLittleEndian(fFile, *at, 4).value_or(0)),
                     static_cast<std::uint32_t>(ReadLittleEndian(fFile, *at + 4, 4).value_or(0))};
}

std::optional<std::size_t> PeImage::OffsetOf(std::uint64_t rva, std::size_t count) const {
    for (const Section& section : fSections) {
        if (rva < section.rva || rva - section.rva >= section.raw_size ||
            section.raw_size - (rva - section.rva) < count) {
            continue;
        }
        const std::uint64_t offset = section.raw_offset + (rva - section.rva);
        if (offset > fFile.size() || fFile.size() - offset < count) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(offset);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> PeImage::ReadAt(std::uint64_t rva, int size) const {
    if (size < 1 || size > 8) {
        return std::nullopt;
    }
    const auto offset = OffsetOf(rva, static_cast<std::size_t>(size));
    return offset ? ReadLittleEndian(fFile, *offset, size) : std::nullopt;
}

std::optional<std::string> PeImage::NameAt(std::uint64_t rva, std::size_t max_length) const {
    std::string name;
    for (std::uint64_t at = rva; name.size() <= max_length; ++at) {
        const auto c = ReadAt(at, 1);
        if (!c) {
            return std::nullopt;
        }
        if (*c == 0) {
            return name;
        }
        name += static_cast<char>(*c);
    }
    return std::nullopt;
}

}  // namespace core
