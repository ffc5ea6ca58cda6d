#pragma once

#include <string>
#include <vector>

// Update archives made while a test runs, for entry names that only the
// running prefix knows (the 8.3 short name of a program, say).
namespace testsupport {

struct TestZipEntry {
    // The stored name as UTF-8 bytes, or as UTF-16; a name ending in "/" is a folder.
    TestZipEntry(std::string utf8_name, std::vector<unsigned char> data);
    TestZipEntry(const std::wstring& name, std::vector<unsigned char> data);

    std::string name;  // UTF-8
    std::vector<unsigned char> data;
};

// A ZIP archive of the entries in this order, every one stored (no
// compression) with its CRC-32; a name that is not plain ASCII carries the
// UTF-8 flag (bit 11), as archivers write it.
std::vector<unsigned char> TestZipBytes(const std::vector<TestZipEntry>& entries);
bool WriteTestZip(const std::wstring& path, const std::vector<TestZipEntry>& entries);

// The SHA-256 of bytes, and of a file's bytes, as the "$sha256=" line of a
// version file gives it (64 lower-case hex digits); empty when the file
// cannot be read or the system cannot hash.
std::wstring Sha256HexOf(const std::vector<unsigned char>& bytes);
std::wstring Sha256HexOfFile(const std::wstring& path);

}  // namespace testsupport
