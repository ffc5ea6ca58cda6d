#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Bytes that can be read at any offset: a file, or bytes in memory.
struct RandomAccessSource {
    virtual ~RandomAccessSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Fills all of out from offset; false when the source cannot (out then
    // holds anything).
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// Over bytes the caller keeps alive, unchanged, as long as the source.
class MemorySource : public RandomAccessSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : fBytes(bytes) {}
    // A temporary vector would be gone before the first read.
    explicit MemorySource(std::vector<std::uint8_t>&&) = delete;

    std::uint64_t Size() const override { return fBytes.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    std::span<const std::uint8_t> fBytes;
};

// One entry of the central directory.
struct ZipEntry {
    // As stored: UTF-8 when flag bit 11 is set, otherwise code page 437.
    std::u16string Name;
    std::uint16_t Method = 0;
    std::uint16_t Flags = 0;
    std::uint32_t Crc32 = 0;
    std::uint64_t CompressedSize = 0;
    std::uint64_t UncompressedSize = 0;
    std::uint64_t LocalHeaderOffset = 0;

    bool IsFolder() const { return Name.ends_with(u'/'); }
};

enum class ZipExtractResult {
    Ok,
    NoEntry,       // the index is not below EntryCount()
    Unsupported,   // encrypted, or a method other than stored (0) and deflated (8)
    Damaged,       // no local header, data outside the archive, cut short or not inflatable, or a read failed
    SizeMismatch,  // the data is longer or shorter than the directory's uncompressed size
    CrcMismatch,   // the data's CRC-32 is not the directory's
    Stopped,       // the sink asked to stop
};

// A ZIP archive's entries and their data, one disk, ZIP64 included. The
// archive keeps a pointer to the source it was opened on: the source must
// outlive it (and its copies), and as extracting reads the source, one source
// serves one thread at a time.
class ZipArchive {
public:
    // Reads the central directory. Nothing for anything damaged or unlikely:
    // no end record in the last 64 KiB + 22 bytes (nor bytes after the end
    // record's comment), several disks, a directory not right before its end
    // record, entries that do not fill the directory exactly, a local header
    // offset or compressed size that reaches into the directory, a size the
    // ZIP64 extra field does not supply.
    static std::optional<ZipArchive> Open(RandomAccessSource& source);

    std::size_t EntryCount() const { return fEntries.size(); }
    // i < EntryCount().
    const ZipEntry& Entry(std::size_t i) const { return fEntries[i]; }

    // Hands entry i's uncompressed data to the sink in pieces of at most
    // 64 KiB; the sink returns false to stop. The directory's sizes and CRC
    // are the truth: the local header only locates the data. The sink may see
    // data before a fault is found, so what it kept must be thrown away unless
    // the result is Ok. Never hands on more than the uncompressed size, and
    // allocates the same fixed buffers whatever the directory claims.
    ZipExtractResult Extract(std::size_t i, const std::function<bool(std::span<const std::uint8_t>)>& sink) const;

private:
    ZipArchive(RandomAccessSource& source, std::uint64_t directory_offset)
        : fSource(&source), fDirectoryOffset(directory_offset) {}

    ZipExtractResult ExtractStored(const ZipEntry& entry, std::uint64_t data_offset,
                                   const std::function<bool(std::span<const std::uint8_t>)>& sink) const;
    ZipExtractResult ExtractDeflated(const ZipEntry& entry, std::uint64_t data_offset,
                                     const std::function<bool(std::span<const std::uint8_t>)>& sink) const;

    RandomAccessSource* fSource;
    std::uint64_t fDirectoryOffset;  // every entry's data lies before it
    std::vector<ZipEntry> fEntries;
};

// Where an entry may be unpacked inside the program's folder: the stored name
// as a relative Windows path ("/" becomes "\", a folder keeps its trailing
// "\"). Nothing when the name could reach or name anything else: empty,
// absolute ("/x", "\x", "\\server\share"), any ":" (drive letters, alternate
// data streams), an empty component ("a//b"), a "." or ".." component (even
// one that would stay inside), or a component Windows cannot name as it is
// (trailing dot or blank, control characters, < > " | ? *, a device name such
// as "con" or "nul.txt").
std::optional<std::u16string> SafeRelativePath(std::u16string_view stored_name);

}  // namespace core
