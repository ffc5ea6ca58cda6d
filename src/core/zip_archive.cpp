/*
 * Reads ZIP archives through random-access reads. Open works back from the end of the source to
 * the directory, checks each entry against it and keeps the list; Extract then takes an index into
 * that list, reads the entry's local header and streams the data to a sink in pieces, so memory
 * does not grow with the entry. Extract reads the same source again, which must therefore outlive
 * the archive. SafeRelativePath stands apart: Open keeps names as stored, and a caller that writes
 * files has to pass them through it.
 */
#include "core/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "core/utf8.h"

namespace core {

namespace {

// The signatures as little-endian numbers: 0x04034b50 lies in the file as the bytes 50 4B 03 04,
// which begin with "PK".
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;

// Sizes of the fixed parts only; names, extra fields and comments follow them with lengths of
// their own.
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kMaxCommentLength = 0xFFFF;

constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kFlagEncrypted = 1 << 0;
constexpr std::uint16_t kFlagUtf8 = 1 << 11;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;

// Both sizes fit zlib's uInt counts, which the casts in the extraction loops rely on.
constexpr std::size_t kInputBufferSize = 16 * 1024;
constexpr std::size_t kOutputBufferSize = 64 * 1024;

// Code page 437 from 0x80 up; below that it is ASCII.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Little-endian fields; the caller has checked that they lie inside bytes.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t pos) {
    // The shift binds tighter than the or: the bytes 34 12 give 0x34 | 0x1200 = 0x1234.
    return static_cast<std::uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t pos) {
    // The upper half is widened before the shift, since a 16-bit value would be promoted to a
    // signed int and 0x8000 and up would reach its sign bit.
    return static_cast<std::uint32_t>(U16(bytes, pos)) | static_cast<std::uint32_t>(U16(bytes, pos + 2)) << 16;
}

std::uint64_t U64(std::span<const std::uint8_t> bytes, std::size_t pos) {
    return static_cast<std::uint64_t>(U32(bytes, pos)) | static_cast<std::uint64_t>(U32(bytes, pos + 4)) << 32;
}

std::u16string DecodeCp437(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const std::uint8_t b : bytes) {
        // One character per byte, so no input is refused: 0x82 takes element 2, U+00E9.
        text.push_back(b < 0x80 ? char16_t{b} : kCp437High[b - 0x80]);
    }
    return text;
}

// The directory's counts and place, from the end record or its ZIP64 form.
struct DirectoryLocation {
    std::uint64_t EntryCount = 0;
    std::uint64_t Size = 0;
    std::uint64_t Offset = 0;
    std::uint64_t End = 0;  // where the record after the directory starts
};

// Finds the end record first, then looks for a ZIP64 locator directly before it and follows that
// to the ZIP64 end record. A failed read of the tail or of the ZIP64 record, or values that
// contradict each other, give nothing.
std::optional<DirectoryLocation> FindDirectory(RandomAccessSource& source) {
    const std::uint64_t size = source.Size();
    // Also keeps the start position of the backward search, tail.size() - kEndSize, from wrapping
    // below zero.
    if (size < kEndSize) {
        return std::nullopt;
    }
    // The end record with the longest comment still lies in this tail: a
    // bound of the format, not of anything the archive claims.
    std::vector<std::uint8_t> tail(
        static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndSize + kMaxCommentLength)));
    const std::uint64_t tail_offset = size - tail.size();
    if (!source.ReadAt(tail_offset, tail)) {
        return std::nullopt;
    }
    // The last signature whose comment ends exactly at the end of the source,
    // so a signature inside the comment is not taken for the record.
    std::size_t pos = tail.size() - kEndSize;
    // Offset 20 holds the comment length. Without a comment the first try fits; a 5-byte comment
    // puts the record 27 bytes before the end, where pos + 22 + 5 equals the tail's size. Starting
    // kEndSize before the end keeps each of these reads inside the tail.
    while (U32(tail, pos) != kEndSignature || pos + kEndSize + U16(tail, pos + 20) != tail.size()) {
        if (pos == 0) {
            return std::nullopt;
        }
        --pos;
    }
    const std::uint64_t end_offset = tail_offset + pos;
    DirectoryLocation location{U16(tail, pos + 10), U32(tail, pos + 12), U32(tail, pos + 16), end_offset};

    // Behind a ZIP64 locator the ZIP64 end record has the true values; those
    // of the end record may then be saturated, disk numbers included.
    std::array<std::uint8_t, kZip64LocatorSize> locator;
    // Too little room, a failed read and another signature all count as "no locator", and the
    // plain end record is then held to its own values.
    if (end_offset < kZip64LocatorSize || !source.ReadAt(end_offset - kZip64LocatorSize, locator) ||
        U32(locator, 0) != kZip64LocatorSignature) {
        // This disk, the directory's disk, and the entries on this disk against all entries.
        if (U16(tail, pos + 4) != 0 || U16(tail, pos + 6) != 0 || U16(tail, pos + 8) != location.EntryCount) {
            // The archive is split over several disks, of which only this one is at hand.
            return std::nullopt;
        }
    } else {
        const std::uint64_t locator_offset = end_offset - kZip64LocatorSize;
        const std::uint64_t zip64_end_offset = U64(locator, 8);
        // The record's disk, a disk count of 0 or 1, and room for the record before the locator.
        if (U32(locator, 4) != 0 || U32(locator, 16) > 1 || zip64_end_offset > locator_offset ||
            locator_offset - zip64_end_offset < kZip64EndSize) {
            // The order of the tests matters: the difference is taken only once the record is
            // known not to start behind the locator.
            return std::nullopt;
        }
        // The record's size counts from after its size field; then disks and entry counts as above.
        std::array<std::uint8_t, kZip64EndSize> record;
        // Signature and size field take 12 bytes, so the stored size is at least 56 - 12 = 44. The
        // upper bound keeps the record from running into the locator, and the 56 bytes of room
        // checked before keep that subtraction from wrapping.
        if (!source.ReadAt(zip64_end_offset, record) || U32(record, 0) != kZip64EndSignature ||
            U64(record, 4) < kZip64EndSize - 12 || U64(record, 4) > locator_offset - zip64_end_offset - 12 ||
            U32(record, 16) != 0 || U32(record, 20) != 0 || U64(record, 24) != U64(record, 32)) {
            return std::nullopt;
        }
        // End moves too: in this form the directory stops at the ZIP64 record, not at the end
        // record.
        location = {U64(record, 32), U64(record, 40), U64(record, 48), zip64_end_offset};
    }

    // The directory must fill the gap up to the record exactly, so an archive with bytes put in
    // front and offsets left unadjusted is refused. The count is limited to what fits, 460 bytes
    // holding at most 10 headers of 46, which bounds the loop in Open; dividing avoids the
    // overflow that multiplying a claimed count could cause.
    if (location.Offset > location.End || location.Size != location.End - location.Offset ||
        location.EntryCount > location.Size / kCentralHeaderSize) {
        return std::nullopt;
    }
    return location;
}

// Replaces the saturated fields with those of the ZIP64 extra field, which
// holds exactly these, in this order. False when one is missing.
bool ApplyZip64Extra(std::span<const std::uint8_t> extra, ZipEntry& entry, std::uint32_t& disk) {
    // All ones marks a field as saturated. An entry without such a field succeeds whatever its
    // extra data holds.
    bool need_uncompressed = entry.UncompressedSize == 0xFFFFFFFF;
    bool need_compressed = entry.CompressedSize == 0xFFFFFFFF;
    bool need_offset = entry.LocalHeaderOffset == 0xFFFFFFFF;
    bool need_disk = disk == 0xFFFF;
    std::size_t pos = 0;
    // Each block starts with a 2-byte id and a 2-byte size. pos never passes the end, so the
    // difference can't wrap; a rest of under 4 bytes is ignored.
    while (extra.size() - pos >= 4) {
        const std::uint16_t id = U16(extra, pos);
        const std::size_t size = U16(extra, pos + 2);
        pos += 4;
        if (size > extra.size() - pos) {
            // A block longer than the rest ends the walk, and any field still needed then makes
            // the result false.
            break;
        }
        if (id == kZip64ExtraId) {
            const auto field = extra.subspan(pos, size);
            std::size_t at = 0;
            // Moves on only for a field that was saturated, because the others are absent from the
            // block. With just the offset saturated, its value is at byte 0, not 16.
            const auto take = [&](bool& needed, std::uint64_t& value) {
                if (needed && field.size() - at >= 8) {
                    value = U64(field, at);
                    at += 8;
                    needed = false;
                }
            };
            take(need_uncompressed, entry.UncompressedSize);
            take(need_compressed, entry.CompressedSize);
            take(need_offset, entry.LocalHeaderOffset);
            // The disk number comes last and takes 4 bytes, not 8.
            if (need_disk && field.size() - at >= 4) {
                disk = U32(field, at);
                need_disk = false;
            }
            // Only the first ZIP64 block counts; what it lacks is not sought in a later one.
            break;
        }
        pos += size;
    }
    return !need_uncompressed && !need_compressed && !need_offset && !need_disk;
}

// Frees the inflater however the extraction ends.
class Inflater {
public:
    // Negative window bits select raw deflate data: ZIP stores it without zlib's header and
    // trailer. A failed start leaves nothing for the destructor to end.
    Inflater() { fReady = inflateInit2(&fStream, -MAX_WBITS) == Z_OK; }
    ~Inflater() {
        if (fReady) {
            inflateEnd(&fStream);
        }
    }
    // A copy would end the same zlib state a second time.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool Ready() const { return fReady; }
    z_stream& Stream() { return fStream; }

private:
    // Zeroed before inflateInit2 looks at it: null allocator pointers make zlib use its own, and
    // no input is pending.
    z_stream fStream{};
    bool fReady = false;
};

// Windows splits paths at both characters, so a stored backslash must not pass as part of a
// component.
bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

char16_t AsciiUpper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// "con", "nul.txt", "com1 .log": Windows opens the device, not a file, for
// these names with any extension.
bool IsDeviceName(std::u16string_view component) {
    // Without a dot, find returns npos and the whole component is the base. The spaces before the
    // dot go next, which turns "com1 .log" into "com1".
    std::u16string_view base = component.substr(0, component.find(u'.'));
    while (!base.empty() && base.back() == u' ') {
        base.remove_suffix(1);
    }
    for (const std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"}) {
        if (EqualsIgnoringAsciiCase(base, device)) {
            return true;
        }
    }
    // Exactly one character may follow COM or LPT, so "COM10" is an ordinary name.
    if (base.size() != 4 ||
        !(EqualsIgnoringAsciiCase(base.substr(0, 3), u"COM") || EqualsIgnoringAsciiCase(base.substr(0, 3), u"LPT"))) {
        return false;
    }
    const char16_t digit = base[3];
    // Windows also takes superscript one, two and three as port digits; "COM0" passes.
    return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
}

bool IsNameableComponent(std::u16string_view component) {
    // A trailing dot also takes "." and "..".
    if (component.empty() || component.back() == u'.' || component.back() == u' ') {
        // Windows drops trailing dots and spaces, so the file opened would have another name than
        // the one checked. Empty components come from doubled separators, as in "a//b".
        return false;
    }
    // The colon shuts out drive prefixes ("C:") and alternate streams ("a.txt:b"). Separators are
    // not listed, as the caller has already split at them.
    const bool bad_character = std::any_of(component.begin(), component.end(), [](char16_t c) {
        return c < 0x20 || std::u16string_view(u"<>:\"|?*").find(c) != std::u16string_view::npos;
    });
    return !bad_character && !IsDeviceName(component);
}

}  // namespace

// All or nothing: a range that does not fit leaves out untouched. The first test keeps the
// subtraction in the second from wrapping, and an empty read right at the end succeeds.
bool MemorySource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset > fBytes.size() || out.size() > fBytes.size() - offset) {
        return false;
    }
    std::copy_n(fBytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return true;
}

// One bad entry refuses the whole archive. The entries keep the directory's order, and their
// positions are the indexes Extract takes.
std::optional<ZipArchive> ZipArchive::Open(RandomAccessSource& source) {
    const auto location = FindDirectory(source);
    if (!location) {
        return std::nullopt;
    }
    ZipArchive archive(source, location->Offset);
    std::uint64_t pos = location->Offset;
    std::array<std::uint8_t, kCentralHeaderSize> header;
    std::vector<std::uint8_t> variable;  // name, extra and comment: at most 3 * 64 KiB
    for (std::uint64_t n = 0; n < location->EntryCount; ++n) {
        // pos stays at or below End throughout, so the differences here and below can't wrap.
        if (location->End - pos < kCentralHeaderSize || !source.ReadAt(pos, header) ||
            U32(header, 0) != kCentralHeaderSignature) {
            return std::nullopt;
        }
        const std::size_t name_length = U16(header, 28);
        const std::size_t extra_length = U16(header, 30);
        const std::size_t comment_length = U16(header, 32);
        pos += kCentralHeaderSize;
        if (location->End - pos < name_length + extra_length + comment_length) {
            return std::nullopt;
        }
        // The comment is only stepped over; name and extra field share one buffer that is reused
        // from entry to entry.
        variable.resize(name_length + extra_length);
        if (!source.ReadAt(pos, variable)) {
            return std::nullopt;
        }
        pos += name_length + extra_length + comment_length;

        ZipEntry entry;
        entry.Flags = U16(header, 8);
        entry.Method = U16(header, 10);
        entry.Crc32 = U32(header, 16);
        // The three 32-bit values are widened as they are, 0xFFFFFFFF included, which
        // ApplyZip64Extra needs to see to replace it.
        entry.CompressedSize = U32(header, 20);
        entry.UncompressedSize = U32(header, 24);
        entry.LocalHeaderOffset = U32(header, 42);
        const auto name = std::span<const std::uint8_t>(variable).first(name_length);
        // Without the flag the name is taken as code page 437, the format's traditional encoding.
        entry.Name = entry.Flags & kFlagUtf8 ? DecodeUtf8(name) : DecodeCp437(name);
        std::uint32_t disk = U16(header, 34);
        // Must run before the range checks below, which need the true sizes and offset. A disk
        // other than 0 means the data lies on another volume.
        if (!ApplyZip64Extra(std::span<const std::uint8_t>(variable).subspan(name_length), entry, disk) || disk != 0) {
            return std::nullopt;
        }
        // Local header and data come before the directory.
        if (entry.LocalHeaderOffset > location->Offset ||
            location->Offset - entry.LocalHeaderOffset < kLocalHeaderSize ||
            entry.CompressedSize > location->Offset - entry.LocalHeaderOffset - kLocalHeaderSize) {
            // With the directory at 100 and a header at 40, at most 30 bytes of data pass. The
            // local name and extra lengths are still unknown here, so Extract repeats the test
            // with them.
            return std::nullopt;
        }
        archive.fEntries.push_back(std::move(entry));
    }
    // Bytes left over mean that the count and the size of the directory disagree.
    if (pos != location->End) {
        return std::nullopt;
    }
    return archive;
}

// The sink receives data before the checksum can be compared, so what it got is complete and
// verified only when the result is Ok; after any other result it may hold a part or a wrong whole.
ZipExtractResult ZipArchive::Extract(std::size_t i,
                                     const std::function<bool(std::span<const std::uint8_t>)>& sink) const {
    if (i >= fEntries.size()) {
        return ZipExtractResult::NoEntry;
    }
    const ZipEntry& entry = fEntries[i];
    if (entry.Flags & kFlagEncrypted || (entry.Method != kMethodStored && entry.Method != kMethodDeflated)) {
        return ZipExtractResult::Unsupported;
    }
    std::array<std::uint8_t, kLocalHeaderSize> header;
    // Only the method is compared with the directory. Sizes and checksum are taken from the
    // directory alone, since a local header may hold zeros there when the writer put them after
    // the data.
    if (!fSource->ReadAt(entry.LocalHeaderOffset, header) || U32(header, 0) != kLocalHeaderSignature ||
        U16(header, 8) != entry.Method) {
        return ZipExtractResult::Damaged;
    }
    // Open made sure the header itself lies before the directory.
    const std::uint64_t data_offset = entry.LocalHeaderOffset + kLocalHeaderSize + U16(header, 26) + U16(header, 28);
    // The local lengths may differ from the directory's. With the header at 0, a 5-byte name and
    // no extra field, data starts at 35, and a directory at 100 leaves room for 65 bytes.
    if (data_offset > fDirectoryOffset || entry.CompressedSize > fDirectoryOffset - data_offset) {
        return ZipExtractResult::Damaged;
    }
    return entry.Method == kMethodStored ? ExtractStored(entry, data_offset, sink)
                                         : ExtractDeflated(entry, data_offset, sink);
}

ZipExtractResult ZipArchive::ExtractStored(const ZipEntry& entry, std::uint64_t data_offset,
                                           const std::function<bool(std::span<const std::uint8_t>)>& sink) const {
    // Stored data is a plain copy, so the two sizes must agree; checked before the sink sees
    // anything.
    if (entry.CompressedSize != entry.UncompressedSize) {
        return ZipExtractResult::SizeMismatch;
    }
    std::vector<std::uint8_t> buffer(kOutputBufferSize);
    // With a null buffer crc32 returns its starting value, which is also the checksum of an empty
    // entry.
    uLong crc = crc32(0, Z_NULL, 0);
    // 150000 bytes go out as pieces of 65536, 65536 and 18928. An empty entry skips the loop and
    // never calls the sink.
    for (std::uint64_t done = 0; done < entry.CompressedSize;) {
        const auto piece = std::span(buffer).first(
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), entry.CompressedSize - done)));
        if (!fSource->ReadAt(data_offset + done, piece)) {
            return ZipExtractResult::Damaged;
        }
        crc = crc32(crc, piece.data(), static_cast<uInt>(piece.size()));
        if (!sink(piece)) {
            return ZipExtractResult::Stopped;
        }
        done += piece.size();
    }
    return crc == entry.Crc32 ? ZipExtractResult::Ok : ZipExtractResult::CrcMismatch;
}

// Feeds the inflater from one buffer and empties it through another until it reports the end of
// the stream; the totals are compared only after that.
ZipExtractResult ZipArchive::ExtractDeflated(const ZipEntry& entry, std::uint64_t data_offset,
                                             const std::function<bool(std::span<const std::uint8_t>)>& sink) const {
    Inflater inflater;
    if (!inflater.Ready()) {
        return ZipExtractResult::Damaged;
    }
    z_stream& stream = inflater.Stream();
    std::vector<std::uint8_t> input(kInputBufferSize);
    std::vector<std::uint8_t> output(kOutputBufferSize);
    // Compressed bytes fetched from the source so far, which runs ahead of what the inflater has
    // used.
    std::uint64_t read = 0;
    std::uint64_t produced = 0;
    uLong crc = crc32(0, Z_NULL, 0);
    // Only the stream's own end mark leaves the loop normally. A compressed size of 0 therefore
    // ends as Damaged, because even empty content deflates to some bytes.
    for (int status = Z_OK; status != Z_STREAM_END;) {
        // Refilled only when used up: next_in points into this buffer, and an earlier read would
        // overwrite bytes not yet inflated.
        if (stream.avail_in == 0 && read < entry.CompressedSize) {
            const auto piece = std::span(input).first(
                static_cast<std::size_t>(std::min<std::uint64_t>(input.size(), entry.CompressedSize - read)));
            if (!fSource->ReadAt(data_offset + read, piece)) {
                return ZipExtractResult::Damaged;
            }
            read += piece.size();
            stream.next_in = piece.data();
            stream.avail_in = static_cast<uInt>(piece.size());
        }
        // The whole buffer is offered anew each round, so count below is this round's output
        // alone.
        stream.next_out = output.data();
        stream.avail_out = static_cast<uInt>(output.size());
        // With all input used the inflater may still hold output; once it has
        // none left and the stream has not ended, it reports no progress
        // (Z_BUF_ERROR): the compressed data was cut short.
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            return ZipExtractResult::Damaged;
        }
        const std::size_t count = output.size() - stream.avail_out;
        // More than claimed: a bomb or a lying directory; none of the excess reaches the sink.
        if (count > entry.UncompressedSize - produced) {
            return ZipExtractResult::SizeMismatch;
        }
        // Never exceeds UncompressedSize, which keeps the subtraction in the test above from
        // wrapping. With 100000 claimed and 65536 produced, the next round may yield at most
        // 34464.
        produced += count;
        // A round can use up input without yielding output; the sink is not called with an empty
        // piece.
        if (count > 0) {
            crc = crc32(crc, output.data(), static_cast<uInt>(count));
            if (!sink(std::span<const std::uint8_t>(output).first(count))) {
                return ZipExtractResult::Stopped;
            }
        }
    }
    // The stream must use up exactly the compressed size.
    if (stream.avail_in != 0 || read != entry.CompressedSize) {
        // A stream that ends early leaves bytes in the input buffer or, if it stopped right at the
        // buffer's edge, bytes that were never fetched; hence both tests.
        return ZipExtractResult::Damaged;
    }
    // Only too little output can get here, as too much has already stopped the loop.
    if (produced != entry.UncompressedSize) {
        return ZipExtractResult::SizeMismatch;
    }
    return crc == entry.Crc32 ? ZipExtractResult::Ok : ZipExtractResult::CrcMismatch;
}

// Refuses a name rather than repairing it, and rebuilds the path with backslashes from components
// that pass IsNameableComponent. "a/b.txt" becomes "a\b.txt" and "dir/" keeps its closing
// separator as a backslash, while "../x" and "C:/x" give nothing.
std::optional<std::u16string> SafeRelativePath(std::u16string_view stored_name) {
    // A leading separator would make the path start at a drive's root or name a network share.
    if (stored_name.empty() || IsSeparator(stored_name.front())) {
        return std::nullopt;
    }
    // One closing separator marks a folder and is set aside. A second one, as in "a//", leaves an
    // empty component, which is refused.
    const bool folder = IsSeparator(stored_name.back());
    const std::u16string_view body = folder ? stored_name.substr(0, stored_name.size() - 1) : stored_name;
    std::u16string path;
    path.reserve(stored_name.size());
    std::size_t start = 0;
    while (true) {
        // Without a further separator the search gives npos, which min turns into the end of body;
        // that marks the last component.
        const std::size_t end = std::min(body.size(), body.find_first_of(u"/\\", start));
        const std::u16string_view component = body.substr(start, end - start);
        if (!IsNameableComponent(component)) {
            return std::nullopt;
        }
        path += component;
        if (end == body.size()) {
            break;
        }
        path += u'\\';
        start = end + 1;
    }
    if (folder) {
        path += u'\\';
    }
    return path;
}

}  // namespace core
