/*
 * Turns integers and UTF-16 texts into little-endian bytes and back. The writer appends the lowest
 * byte first. The reader moves one position through the data and compares each field with what
 * remains before touching it, so fPos never passes the end and Remaining() cannot wrap. The two
 * text functions build on these: a count, then one 16-bit value per code unit.
 */
#include "core/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace core {

void ByteWriter::WriteU16(std::uint16_t value) {
    fBytes.push_back(static_cast<std::uint8_t>(value));
    fBytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::WriteU32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        fBytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

bool ByteReader::ReadU8(std::uint8_t& value) {
    if (Remaining() < 1) {
        fPos = fData.size();  // the rest cannot hold this field or any after it
        return false;
    }
    value = fData[fPos++];
    return true;
}

bool ByteReader::ReadU16(std::uint16_t& value) {
    if (Remaining() < 2) {
        fPos = fData.size();  // the rest cannot hold this field or any after it
        return false;
    }
    value = static_cast<std::uint16_t>(fData[fPos] | (fData[fPos + 1] << 8));
    fPos += 2;
    return true;
}

bool ByteReader::ReadU32(std::uint32_t& value) {
    if (Remaining() < 4) {
        fPos = fData.size();  // the rest cannot hold this field or any after it
        return false;
    }
    std::uint32_t v = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: the bytes 78 56
    // 34 12 give 0x12, 0x1234, 0x123456, then 0x12345678.
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | fData[fPos + static_cast<size_t>(i)];
    }
    value = v;
    fPos += 4;
    return true;
}

bool ByteReader::ReadI32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) {
        return false;
    }
    value = static_cast<std::int32_t>(raw);
    return true;
}

size_t ByteReader::ReadAvailable(std::span<std::uint8_t> out) {
    const size_t n = std::min(out.size(), Remaining());
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (n > 0) {
        std::memcpy(out.data(), fData.data() + fPos, n);
    }
    fPos += n;
    return n;
}

void ByteReader::Skip(size_t count) { fPos += std::min(count, Remaining()); }

void WriteStreamString(ByteWriter& stream, std::u16string_view text) {
    stream.WriteI32(static_cast<std::int32_t>(text.size()));
    for (const char16_t unit : text) {
        stream.WriteU16(static_cast<std::uint16_t>(unit));
    }
}

bool ReadStreamString(ByteReader& stream, std::u16string& text) {
    std::int32_t count = 0;
    if (!stream.ReadI32(count) || count < 0) {
        return false;
    }
    // The count is capped by the bytes at hand before memory is taken for it: a count of 1000 with
    // 7 bytes left gives 3 units, and the odd byte is skipped below.
    const size_t units = std::min(static_cast<size_t>(count), stream.Remaining() / 2);
    std::u16string result(units, u'\0');
    for (size_t i = 0; i < units; ++i) {
        std::uint16_t unit = 0;
        stream.ReadU16(unit);
        result[i] = static_cast<char16_t>(unit);
    }
    if (units < static_cast<size_t>(count)) {
        stream.Skip(stream.Remaining());  // a cut-off text is the last thing in the file
    }
    text = std::move(result);
    return true;
}

}  // namespace core
