// Any bytes as a downloaded update archive: opening and extracting never
// crash or read outside the bytes, no extraction hands on more than the
// directory's size, one that succeeds hands on exactly that size with the
// directory's CRC, and a name taken as safe stays inside the folder.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "core/zip_archive.h"
#include "fuzz/inside_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::MemorySource source(std::span<const std::uint8_t>(data, size));
    const auto archive = core::ZipArchive::Open(source);
    if (!archive) {
        return 0;
    }
    for (std::size_t i = 0; i < archive->EntryCount(); ++i) {
        const core::ZipEntry& entry = archive->Entry(i);
        std::uint64_t count = 0;
        uLong crc = crc32(0, Z_NULL, 0);
        const auto result = archive->Extract(i, [&](std::span<const std::uint8_t> piece) {
            count += piece.size();
            crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size()));
            return true;
        });
        if (count > entry.UncompressedSize) {
            std::abort();
        }
        if (result == core::ZipExtractResult::Ok && (count != entry.UncompressedSize || crc != entry.Crc32)) {
            std::abort();
        }
        if (const auto path = core::SafeRelativePath(entry.Name)) {
            fuzz::CheckInsideFolder(*path);
        }
    }
    return 0;
}
