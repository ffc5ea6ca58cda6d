#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Little-endian writer into a growing byte image.
class ByteWriter {
public:
    void WriteU8(std::uint8_t value) { fBytes.push_back(value); }
    void WriteU32(std::uint32_t value);
    void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteU16(std::uint16_t value);

    const std::vector<std::uint8_t>& Bytes() const& { return fBytes; }
    std::vector<std::uint8_t> Bytes() && { return std::move(fBytes); }

private:
    std::vector<std::uint8_t> fBytes;
};

// Little-endian reader over bytes that may end anywhere. A whole-field read
// that does not fit leaves its target untouched, reports false and consumes
// the rest, so no later field is taken from the stub; nothing is ever read
// beyond the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : fData(data) {}

    bool ReadU8(std::uint8_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadI32(std::int32_t& value);
    bool ReadU16(std::uint16_t& value);
    // Copies as many bytes as remain, at most out.size(), from the front of out.
    size_t ReadAvailable(std::span<std::uint8_t> out);
    void Skip(size_t count);

    size_t Remaining() const { return fData.size() - fPos; }

private:
    std::span<const std::uint8_t> fData;
    size_t fPos = 0;
};

// A text as stored in the settings file: signed 32-bit count of UTF-16 code
// units, then the code units, no terminator.
void WriteStreamString(ByteWriter& stream, std::u16string_view text);

// Reads a text written by WriteStreamString. When the count is missing or
// negative, text is left as it was and the result is false. When the count
// claims more than remains, the whole code units that remain are taken.
bool ReadStreamString(ByteReader& stream, std::u16string& text);

}  // namespace core
