#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace core {

// The headers of a Windows image (a program or a library) as its file holds
// them, and bounded reads of what they point at. Every read is checked
// against the file: a field that lies outside it reads as nothing.
class PeImage {
public:
    // Nothing when the bytes do not begin a PE image whose headers and
    // section table lie inside them.
    static std::optional<PeImage> Parse(std::span<const std::uint8_t> file);

    bool Is64Bit() const { return fIs64Bit; }
    std::uint64_t ImageBase() const { return fImageBase; }

    struct Directory {
        std::uint32_t rva = 0;
        std::uint32_t size = 0;
    };
    // A data directory; all zero when the image has fewer.
    Directory DataDirectory(std::size_t index) const;

    // The file offset of the bytes at rva, when a section's raw data holds
    // count of them.
    std::optional<std::size_t> OffsetOf(std::uint64_t rva, std::size_t count) const;
    std::optional<std::uint64_t> ReadAt(std::uint64_t rva, int size) const;
    // A NUL-terminated ASCII name at rva, at most max_length characters.
    std::optional<std::string> NameAt(std::uint64_t rva, std::size_t max_length = 256) const;

    struct Section {
        std::string name;  // up to 8 characters, as the section table stores it
        std::uint32_t rva = 0;
        std::uint32_t raw_size = 0;
        std::uint32_t raw_offset = 0;
    };
    const std::vector<Section>& Sections() const { return fSections; }

private:
    // Where in the file a data directory entry is stored.
    std::optional<std::size_t> DataDirectoryOffset(std::size_t index) const;

    std::span<const std::uint8_t> fFile;
    bool fIs64Bit = false;
    std::uint64_t fImageBase = 0;
    std::size_t fDirectoriesAt = 0;
    std::uint32_t fDirectoryCount = 0;
    std::vector<Section> fSections;
};

// A little-endian field of size bytes (at most 8) at offset, or nothing
// when it does not lie inside bytes.
std::optional<std::uint64_t> ReadLittleEndian(std::span<const std::uint8_t> bytes, std::uint64_t offset, int size);

}  // namespace core
