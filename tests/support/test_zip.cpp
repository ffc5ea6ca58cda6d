/*
 * Builds a ZIP archive in memory and hashes archives for comparison. One pass over the entries
 * writes each local header, name and data to the archive and collects the matching directory
 * record in a second buffer. That buffer is appended after the last entry, followed by the end
 * record that says where it begins. The hash functions turn the digest into text, with an empty
 * string standing for failure.
 */
#include "test_zip.h"

#include <windows.h>

#include <zlib.h>

#include <cstdint>

#include "win32/file_io.h"
#include "win32/sha256.h"
#include "wine_test_support.h"

namespace testsupport {

namespace {

// Low byte first, as ZIP wants it: the date 0x5821 used below comes out as 21 58. Bits above the
// lowest 16 are dropped.
void Put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// In UTF-8 each byte of a non-ASCII character is 0x80 or more, so one such byte settles it. An
// empty name counts as ASCII.
bool IsAscii(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

// The fields that the local header and the directory entry share, from
// "version needed" to the name's length.
void PutCommonFields(std::vector<unsigned char>& out, const TestZipEntry& entry, std::uint32_t crc) {
    constexpr unsigned kUtf8Name = 1u << 11;
    // 2024-01-01 00:00:00: a fixed date, so the same entries give the same bytes.
    constexpr unsigned kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;
    Put16(out, 10);  // version needed: 1.0, stored
    Put16(out, IsAscii(entry.name) ? 0 : kUtf8Name);
    Put16(out, 0);  // stored
    Put16(out, 0);  // time
    Put16(out, kDosDate);
    Put32(out, crc);
    // Both sizes are the same because the data is stored as it is.
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));  // compressed
    Put32(out, static_cast<std::uint32_t>(entry.data.size()));  // uncompressed
    // Counted in UTF-8 bytes, not characters; the name itself follows later, after the fields that
    // differ between the two headers.
    Put16(out, static_cast<unsigned>(entry.name.size()));
}

}  // namespace

TestZipEntry::TestZipEntry(std::string utf8_name, std::vector<unsigned char> data)
    : name(std::move(utf8_name)), data(std::move(data)) {}

TestZipEntry::TestZipEntry(const std::wstring& wide_name, std::vector<unsigned char> data) : data(std::move(data)) {
    // The length is passed explicitly, so the count has no room for a terminator and the stored
    // name gets no stray zero byte.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide_name.data(), static_cast<int>(wide_name.size()), nullptr, 0,
                                           nullptr, nullptr);
    name.resize(static_cast<size_t>(size));
    ::WideCharToMultiByte(CP_UTF8, 0, wide_name.data(), static_cast<int>(wide_name.size()), name.data(), size, nullptr,
                          nullptr);
}

std::vector<unsigned char> TestZipBytes(const std::vector<TestZipEntry>& entries) {
    std::vector<unsigned char> archive;
    std::vector<unsigned char> directory;
    for (const auto& entry : entries) {
        const auto crc =
            static_cast<std::uint32_t>(::crc32(0, entry.data.data(), static_cast<uInt>(entry.data.size())));
        // Taken before the header is written, since the directory must point at the header's first
        // byte. The header is 30 bytes long, so after a first entry "a.txt" with 3 bytes of data
        // the second one starts at 30 + 5 + 3 = 38.
        const auto offset = static_cast<std::uint32_t>(archive.size());

        Put32(archive, 0x04034B50);
        PutCommonFields(archive, entry, crc);
        Put16(archive, 0);  // extra field
        archive.insert(archive.end(), entry.name.begin(), entry.name.end());
        archive.insert(archive.end(), entry.data.begin(), entry.data.end());

        Put32(directory, 0x02014B50);
        Put16(directory, 20);  // made by: MS-DOS attributes, 2.0
        PutCommonFields(directory, entry, crc);
        Put16(directory, 0);  // extra field
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        // Only the trailing slash makes an entry a folder; the attribute follows from the name.
        Put32(directory, entry.name.ends_with('/') ? FILE_ATTRIBUTE_DIRECTORY : 0);
        Put32(directory, offset);
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
    }
    // Must be read before the directory is appended, or it would point past it.
    const auto directory_offset = static_cast<std::uint32_t>(archive.size());
    archive.insert(archive.end(), directory.begin(), directory.end());
    Put32(archive, 0x06054B50);
    Put16(archive, 0);  // this disk
    Put16(archive, 0);  // the directory's disk
    // The entries on this disk, then those in the whole archive: equal, as there is one disk.
    Put16(archive, static_cast<unsigned>(entries.size()));
    Put16(archive, static_cast<unsigned>(entries.size()));
    Put32(archive, static_cast<std::uint32_t>(directory.size()));
    Put32(archive, directory_offset);
    Put16(archive, 0);  // comment
    return archive;
}

bool WriteTestZip(const std::wstring& path, const std::vector<TestZipEntry>& entries) {
    return WriteFileBytes(path, TestZipBytes(entries));
}

std::wstring Sha256HexOf(const std::vector<unsigned char>& bytes) {
    ui::Sha256 hasher;
    hasher.Update(bytes);
    const auto digest = hasher.Final();
    if (!digest) {
        return {};
    }
    const auto hex = core::Sha256Hex(*digest);
    return {hex.begin(), hex.end()};
}

std::wstring Sha256HexOfFile(const std::wstring& path) {
    const auto bytes = ui::ReadWholeFile(U(path));
    // An empty file still has a hash; only an unreadable one gives an empty string.
    return bytes ? Sha256HexOf(*bytes) : std::wstring();
}

}  // namespace testsupport
