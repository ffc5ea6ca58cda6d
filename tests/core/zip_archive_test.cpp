/*
 * Builds ZIP archives in memory, breaks some of them on purpose, and checks what ZipArchive makes
 * of each. BuildZip turns a list of TestEntry values into bytes, a case may then patch those bytes
 * through Set16 and Set32, and a MemorySource hands them to ZipArchive::Open. ExtractAll collects
 * what an opened archive delivers. The patches rely on fixed field offsets and on EndRecord,
 * Directory and their ZIP64 counterparts, so the writer's layout and those numbers must change
 * together. The last table checks SafeRelativePath on plain strings, without an archive.
 */
#include "core/zip_archive.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace core {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
// Bit 11 of the general purpose flags, 0x0800, which declares the stored name to be UTF-8.
constexpr std::uint16_t kUtf8 = 1 << 11;

// One entry for the in-test writer.
struct TestEntry {
    std::string name;  // the bytes as stored
    std::string data;
    std::uint16_t method = kStored;  // only 8 is compressed; any other is written as it is
    std::uint16_t flags = 0;
    bool descriptor = false;  // zeros in the local header, a data descriptor after the data
    // Written into the directory instead of the true values.
    std::optional<std::uint32_t> crc{};
    // Without ZIP64 both sizes are cut to 32 bits when written. The local header keeps the true
    // sizes whatever stands here, so an override makes the two headers disagree.
    std::optional<std::uint64_t> size{};
    std::optional<std::uint64_t> compressed_size{};
};

TestEntry Stored(std::string name, std::string data) {
    return {.name = std::move(name), .data = std::move(data)};
}

TestEntry Deflated(std::string name, std::string data) {
    return {.name = std::move(name), .data = std::move(data), .method = kDeflated};
}

// Takes the entry by value and returns the changed copy, so it can wrap a call of Stored or
// Deflated inside a table.
TestEntry Described(TestEntry entry) {
    entry.descriptor = true;
    return entry;
}

struct ArchiveOptions {
    bool zip64 = false;  // every size and offset through the ZIP64 extra field and end record
    std::string comment{};
};

void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, as ZIP is little-endian: 0x04034b50 becomes the bytes 50 4B 03 04,
// which begin with "PK".
void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Put64(Bytes& out, std::uint64_t value) {
    Put32(out, static_cast<std::uint32_t>(value));
    Put32(out, static_cast<std::uint32_t>(value >> 32));
}

void PutText(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

std::uint32_t Get32(const Bytes& bytes, std::size_t pos) {
    // The first three bytes fit in an int after promotion. The top byte is made unsigned before
    // the shift, since a value of 0x80 or more would otherwise be shifted into the sign bit.
    return bytes[pos] | bytes[pos + 1] << 8 | bytes[pos + 2] << 16 | static_cast<std::uint32_t>(bytes[pos + 3]) << 24;
}

// Overwrites in place and never changes the length, so offsets worked out before a patch still
// hold after it. The position must leave two bytes inside the vector.
void Set16(Bytes& bytes, std::size_t pos, std::uint32_t value) {
    bytes[pos] = static_cast<std::uint8_t>(value);
    bytes[pos + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Set32(Bytes& bytes, std::size_t pos, std::uint32_t value) {
    Set16(bytes, pos, value & 0xFFFF);
    Set16(bytes, pos + 2, value >> 16);
}

// Where the records of an archive without a comment are.
std::size_t EndRecord(const Bytes& zip) {
    // The fixed part of the end record is 22 bytes and the comment follows it. With a comment of n
    // bytes this would point n bytes too far.
    return zip.size() - 22;
}
std::size_t Directory(const Bytes& zip) {
    // The directory offset is the field at 16 of the end record. In a ZIP64 archive that field
    // holds 0xFFFFFFFF, so Zip64Directory has to be used there.
    return Get32(zip, EndRecord(zip) + 16);
}
// The ZIP64 end record sits 56 + 20 bytes before the end record.
std::size_t Zip64Record(const Bytes& zip) {
    return EndRecord(zip) - 76;
}
std::size_t Zip64Directory(const Bytes& zip) {
    // The field at 48 is eight bytes wide. Its low half is enough for archives of the size built
    // here.
    return Get32(zip, Zip64Record(zip) + 48);
}

std::string RawDeflate(std::string_view data) {
    z_stream stream{};
    // Negative window bits select a raw deflate stream without the zlib header and checksum, which
    // is the form ZIP stores.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst case for this input, so the single deflate call below can
    // finish the stream. The string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    // zlib declares its input pointer as non-const but does not write through it, so dropping the
    // const here leaves the caller's text unchanged.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::uint32_t Crc(std::string_view data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

Bytes BuildZip(const std::vector<TestEntry>& entries, const ArchiveOptions& options = {}) {
    Bytes out;
    // The directory grows in its own buffer while the entries are written, because it has to
    // follow the last of them. One pass over the entries fills both.
    Bytes directory;
    for (const auto& entry : entries) {
        // Empty data still deflates to a stream of two bytes, so a deflated empty entry has
        // compressed size 2 and size 0. A stored one has 0 and 0.
        const std::string packed = entry.method == kDeflated ? RawDeflate(entry.data) : entry.data;
        // The checksum covers the unpacked data for both methods.
        const std::uint32_t crc = Crc(entry.data);
        // Taken before the header is written, so it is the position of the local signature that
        // the directory must point to.
        const std::uint64_t offset = out.size();
        // Bit 3 announces the data descriptor. It is set in the local header and in the directory
        // alike.
        const std::uint16_t flags = entry.flags | (entry.descriptor ? 1 << 3 : 0);

        Put32(out, 0x04034b50);
        Put16(out, options.zip64 ? 45 : 20);
        Put16(out, flags);
        Put16(out, entry.method);
        Put32(out, 0);  // time and date
        if (entry.descriptor) {
            // The CRC and both sizes are zero here, so a reader that trusted the local header
            // would find no data. The true values are in the descriptor and the directory.
            Put32(out, 0), Put32(out, 0), Put32(out, 0);
        } else {
            Put32(out, crc);
            // 0xFFFFFFFF in a size field sends the reader to the ZIP64 extra field.
            Put32(out, options.zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(packed.size()));
            Put32(out, options.zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(entry.data.size()));
        }
        Put16(out, static_cast<std::uint16_t>(entry.name.size()));
        // The extra field takes 20 bytes: two for its id, two for its length and eight for each of
        // the two sizes. Without ZIP64 it is absent and the data starts at 30 plus the name's
        // length.
        Put16(out, options.zip64 ? 20 : 0);
        PutText(out, entry.name);
        if (options.zip64) {
            // The unpacked size comes first here, the reverse of the order in the fixed header
            // above.
            Put16(out, 0x0001), Put16(out, 16), Put64(out, entry.data.size()), Put64(out, packed.size());
        }
        PutText(out, packed);
        if (entry.descriptor) {
            Put32(out, 0x08074b50), Put32(out, crc);
            Put32(out, static_cast<std::uint32_t>(packed.size())),
                Put32(out, static_cast<std::uint32_t>(entry.data.size()));
        }

        // The overrides reach the directory alone. The local header and the descriptor were
        // already written from the real data.
        const std::uint64_t size = entry.size.value_or(entry.data.size());
        const std::uint64_t compressed_size = entry.compressed_size.value_or(packed.size());
        // Offsets in this record that the cases patch: compressed size 20, size 24, name length
        // 28, disk 34, local header offset 42. The name starts at 46.
        Put32(directory, 0x02014b50);
        Put16(directory, options.zip64 ? 45 : 20);
        Put16(directory, options.zip64 ? 45 : 20);
        Put16(directory, flags);
        Put16(directory, entry.method);
        Put32(directory, 0);
        Put32(directory, entry.crc.value_or(crc));
        Put32(directory, options.zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(compressed_size));
        Put32(directory, options.zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(size));
        Put16(directory, static_cast<std::uint16_t>(entry.name.size()));
        // Four bytes of field header and three values of eight bytes, one more than in the local
        // header because the offset is added.
        Put16(directory, options.zip64 ? 28 : 0);
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, options.zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(offset));
        PutText(directory, std::string_view(entry.name));
        if (options.zip64) {
            Put16(directory, 0x0001), Put16(directory, 24);
            // A ZIP64 reader takes these values in this fixed order, one for each saturated field.
            // Cutting the length from 24 to 16 therefore loses the offset and leaves both sizes
            // readable.
            Put64(directory, size), Put64(directory, compressed_size), Put64(directory, offset);
        }
    }
    const std::uint64_t directory_offset = out.size();
    out.insert(out.end(), directory.begin(), directory.end());
    if (options.zip64) {
        const std::uint64_t record_offset = out.size();
        // The record's length field leaves out the signature and itself: 56 bytes in all, less 4
        // and 8, gives 44.
        Put32(out, 0x06064b50), Put64(out, 44), Put16(out, 45), Put16(out, 45), Put32(out, 0), Put32(out, 0);
        Put64(out, entries.size()), Put64(out, entries.size()), Put64(out, directory.size());
        Put64(out, directory_offset);
        // The locator is 20 bytes and ends where the end record begins. Its record offset sits 8
        // bytes in, which is EndRecord minus 12.
        Put32(out, 0x07064b50), Put32(out, 0), Put64(out, record_offset), Put32(out, 1);
    }
    Put32(out, 0x06054b50);
    // 0xFFFF in the 16-bit fields and 0xFFFFFFFF in the 32-bit ones mean that the real value is in
    // the ZIP64 record.
    Put16(out, options.zip64 ? 0xFFFF : 0), Put16(out, options.zip64 ? 0xFFFF : 0);
    Put16(out, options.zip64 ? 0xFFFF : static_cast<std::uint16_t>(entries.size()));
    Put16(out, options.zip64 ? 0xFFFF : static_cast<std::uint16_t>(entries.size()));
    Put32(out, options.zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(directory.size()));
    Put32(out, options.zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(directory_offset));
    Put16(out, static_cast<std::uint16_t>(options.comment.size()));
    PutText(out, options.comment);
    return out;
}

// Data that deflate cannot shrink much.
std::string Noise(std::size_t size) {
    std::string data(size, '\0');
    std::uint32_t state = 12345;
    for (auto& c : data) {
        // The arithmetic is unsigned and wraps by definition, so the same size gives the same
        // bytes on every run. The top byte is taken because the low bits of such a generator
        // repeat after short cycles.
        state = state * 1103515245 + 12345;
        c = static_cast<char>(state >> 24);
    }
    return data;
}

struct Extracted {
    ZipExtractResult result;
    std::string data;
    // These two fields record how the data was cut into pieces, which the joined string can no
    // longer show.
    std::size_t largest_piece = 0;
    bool empty_piece = false;
};

// The sink accepts every piece, so a result other than Ok comes from the archive and not from a
// stop. Data gathered before a failure stays in the returned value for the caller to measure.
Extracted ExtractAll(const ZipArchive& archive, std::size_t i) {
    Extracted out;
    out.result = archive.Extract(i, [&](std::span<const std::uint8_t> piece) {
        out.data.append(piece.begin(), piece.end());
        out.largest_piece = std::max(out.largest_piece, piece.size());
        out.empty_piece = out.empty_piece || piece.empty();
        return true;
    });
    return out;
}

// --- Reading what was written ---

struct RoundTripCase {
    // Becomes part of the test's name, so within a table it must be unique and made of letters and
    // digits.
    const char* name;
    // GoogleTest finds this through the argument's type and prints the case by its name. Otherwise
    // it would dump the bytes of the whole structure.
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
    std::vector<TestEntry> entries;
    ArchiveOptions options;
};

class ZipRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ZipRoundTrip, ListsAndExtractsEveryEntry) {
    const auto& entries = GetParam().entries;
    // Kept in a variable of its own, so that the bytes live as long as the source and the archive
    // that read them.
    const Bytes zip = BuildZip(entries, GetParam().options);
    MemorySource source(zip);
    const auto archive = ZipArchive::Open(source);
    ASSERT_TRUE(archive);
    ASSERT_EQ(archive->EntryCount(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        const ZipEntry& entry = archive->Entry(i);
        // Widening char by char is right for ASCII names alone, which this table keeps to. Other
        // names are checked in ZipEntryNames.
        EXPECT_EQ(entry.Name, std::u16string(entries[i].name.begin(), entries[i].name.end()));
        EXPECT_EQ(entry.Method, entries[i].method);
        // For the entries with a data descriptor this shows that the size comes from the
        // directory, as their local header holds zero.
        EXPECT_EQ(entry.UncompressedSize, entries[i].data.size());
        EXPECT_EQ(entry.Crc32, Crc(entries[i].data));
        const Extracted extracted = ExtractAll(*archive, i);
        EXPECT_EQ(extracted.result, ZipExtractResult::Ok);
        EXPECT_TRUE(extracted.data == entries[i].data);  // no dump of a megabyte on failure
        EXPECT_LE(extracted.largest_piece, 64u * 1024);
        EXPECT_FALSE(extracted.empty_piece);
    }
    // The index one past the last is refused. For the empty archive this is index 0, and the one
    // extraction the test tries.
    EXPECT_EQ(archive->Extract(entries.size(), [](auto) { return true; }), ZipExtractResult::NoEntry);
}

// The false end record in the last case is the signature and 18 zeros, 22 bytes that look
// complete. It claims an empty comment although the five letters of "after" follow, and a search
// from the end of the file meets it before the real record.
INSTANTIATE_TEST_SUITE_P(
    Table, ZipRoundTrip,
    testing::Values(
        RoundTripCase{"Empty", {}, {}},
        RoundTripCase{"Stored", {Stored("a.txt", "hello"), Stored("empty.txt", "")}, {}},
        RoundTripCase{"Deflated", {Deflated("a.txt", "hello hello hello hello"), Deflated("empty.txt", "")}, {}},
        RoundTripCase{"DataDescriptor",
                      {Described(Deflated("d.txt", "described afterwards, described afterwards")),
                       Described(Stored("s.txt", "stored, described afterwards"))},
                      {}},
        RoundTripCase{"FolderAndFileInside", {Stored("sub/", ""), Deflated("sub/deeper/f.txt", "inside")}, {}},
        // Several input and output buffers full, both ways.
        RoundTripCase{"LargeStored", {Stored("noise.bin", Noise(150'000))}, {}},
        RoundTripCase{"LargeDeflatedNoise", {Deflated("noise.bin", Noise(300'000))}, {}},
        // A megabyte from about a kilobyte: the inflater holds output after the last input is used.
        RoundTripCase{"LargeDeflatedZeros", {Deflated("zeros.bin", std::string((1 << 20) + 10, '\0'))}, {}},
        RoundTripCase{
            "Zip64", {Stored("a.txt", "sixty-four"), Deflated("b/c.txt", "sixty-four sixty-four")}, {.zip64 = true}},
        RoundTripCase{"CommentWithAFalseEndRecord",
                      {Stored("a.txt", "x")},
                      {.comment = std::string("PK\x05\x06", 4) + std::string(18, '\0') + "after"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
    std::string stored;
    std::uint16_t flags;
    std::u16string decoded;
};

class ZipEntryNames : public testing::TestWithParam<NameCase> {};

// The bytes go into the archive as given, and only the flag decides how they are read back.
TEST_P(ZipEntryNames, AreUtf8WithFlagElevenOtherwiseCodePage437) {
    const Bytes zip = BuildZip({{.name = GetParam().stored, .data = "x", .flags = GetParam().flags}});
    MemorySource source(zip);
    const auto archive = ZipArchive::Open(source);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Entry(0).Name, GetParam().decoded);
}

// In the broken name, E6 9C begins a three-byte sequence that "b" cuts off. It gives one U+FFFD,
// the "b" survives, and the lone FF gives another. The literal is split before the "b" because a
// hex escape would take it as one more digit. The four-byte character must come out as a surrogate
// pair.
INSTANTIATE_TEST_SUITE_P(Table, ZipEntryNames,
                         testing::Values(NameCase{"Utf8", "最新/説明.txt", kUtf8, u"最新/説明.txt"},
                                         NameCase{"Utf8FourBytes", "\xF0\x9F\x98\x80.txt", kUtf8, u"\U0001F600.txt"},
                                         NameCase{"Utf8Broken",
                                                  "a\xE6\x9C"
                                                  "b\xFF",
                                                  kUtf8, u"a\uFFFDb\uFFFD"},
                                         // The same bytes without the flag are three code page 437 characters.
                                         NameCase{"Utf8BytesWithoutFlag", "\xE6\x9C\x80", 0, u"µ£Ç"},
                                         NameCase{"Cp437EdgesOfTheTable", "\x80\x9E\xB0\xDB\xE1\xFF", 0,
                                                  u"Ç₧░█ß\u00A0"},
                                         NameCase{"Cp437AsciiUnchanged", "dir/File-1.txt", 0, u"dir/File-1.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Entries that must not extract ---

struct ExtractFaultCase {
    const char* name;
    friend void PrintTo(const ExtractFaultCase& c, std::ostream* os) { *os << c.name; }
    TestEntry entry;
    // Left empty where the entry's overrides are damage enough.
    std::function<void(Bytes&)> damage;  // on the archive with the entry at offset 0
    ZipExtractResult result;
};

class ZipExtractFaults : public testing::TestWithParam<ExtractFaultCase> {};

TEST_P(ZipExtractFaults, FailAndNeverHandOnMoreThanTheDirectorySize) {
    Bytes zip = BuildZip({GetParam().entry});
    // Calling an empty std::function throws, so the cases without a patch must skip this.
    if (GetParam().damage) {
        GetParam().damage(zip);
    }
    MemorySource source(zip);
    const auto archive = ZipArchive::Open(source);
    // The archive must still open: these faults are to show up in Extract, not in Open.
    ASSERT_TRUE(archive);
    const Extracted extracted = ExtractAll(*archive, 0);
    EXPECT_EQ(extracted.result, GetParam().result);
    // Holds for failed extractions too, as the sink may have received data before the fault was
    // found. The entry that claims 100 bytes may hand on 100 at most, although its stream holds a
    // megabyte.
    EXPECT_LE(extracted.data.size(), archive->Entry(0).UncompressedSize);
}

// 31 bytes long. Stored under the name "a", it fills the archive from 31 to 61, and the directory
// starts at 62.
const std::string kText = "some text, some text, some text";

// The patches count from a local header at 0 with a name of one byte, so the data begins at 30 +
// 1. There 0xFF sets the final-block bit and both type bits, giving type 3. A name length of 2
// moves the start of the stored text to 32 and its end to 63, one byte beyond the directory's
// start at 62.
INSTANTIATE_TEST_SUITE_P(
    Table, ZipExtractFaults,
    testing::Values(
        ExtractFaultCase{"DirectoryCrcWrong",
                         {.name = "a", .data = kText, .method = kDeflated, .crc = Crc(kText) ^ 1},
                         {},
                         ZipExtractResult::CrcMismatch},
        ExtractFaultCase{"StoredByteFlipped",
                         {.name = "a", .data = kText},
                         [](Bytes& z) { z[30 + 1] ^= 0x20; },
                         ZipExtractResult::CrcMismatch},
        // A kilobyte that inflates to a megabyte, claiming a hundred bytes.
        ExtractFaultCase{"InflatesBeyondTheClaim",
                         {.name = "bomb", .data = std::string(1 << 20, 'z'), .method = kDeflated, .size = 100},
                         {},
                         ZipExtractResult::SizeMismatch},
        ExtractFaultCase{"InflatesShortOfTheClaim",
                         {.name = "a", .data = kText, .method = kDeflated, .size = kText.size() + 1},
                         {},
                         ZipExtractResult::SizeMismatch},
        ExtractFaultCase{"StoredSizesDiffer",
                         {.name = "a", .data = kText, .size = kText.size() - 1},
                         {},
                         ZipExtractResult::SizeMismatch},
        // Block type 3 does not exist.
        ExtractFaultCase{"StreamCorrupt",
                         {.name = "a", .data = kText, .method = kDeflated},
                         [](Bytes& z) { z[30 + 1] = 0xFF; },
                         ZipExtractResult::Damaged},
        ExtractFaultCase{
            "CompressedSizeReachesIntoDirectory",
            {.name = "a", .data = kText, .method = kDeflated, .compressed_size = RawDeflate(kText).size() + 1},
            {},
            ZipExtractResult::Damaged},
        // The extra byte is the data descriptor's, inside the archive, but the stream has ended before it.
        ExtractFaultCase{"CompressedSizeLongerThanTheStream",
                         {.name = "a",
                          .data = kText,
                          .method = kDeflated,
                          .descriptor = true,
                          .compressed_size = RawDeflate(kText).size() + 1},
                         {},
                         ZipExtractResult::Damaged},
        ExtractFaultCase{"LocalSignatureBroken",
                         {.name = "a", .data = kText},
                         [](Bytes& z) { z[0] ^= 1; },
                         ZipExtractResult::Damaged},
        ExtractFaultCase{"LocalMethodDiffers",
                         {.name = "a", .data = kText, .method = kDeflated},
                         [](Bytes& z) { z[8] = kStored; },
                         ZipExtractResult::Damaged},
        // The stored data would end one byte into the directory.
        ExtractFaultCase{"LocalNameRunsIntoDirectory",
                         {.name = "a", .data = kText},
                         [](Bytes& z) { Set16(z, 26, 2); },
                         ZipExtractResult::Damaged},
        ExtractFaultCase{"Encrypted", {.name = "a", .data = kText, .flags = 1}, {}, ZipExtractResult::Unsupported},
        ExtractFaultCase{"OtherMethod", {.name = "a", .data = kText, .method = 12}, {}, ZipExtractResult::Unsupported}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZipArchive, DeflatedDataCutShortNeverExtracts) {
    // Noise gives mostly literals and the run of one letter gives long matches, so the cuts fall
    // into both kinds of code.
    const std::string data = Noise(300) + std::string(500, 'q');
    Bytes zip = BuildZip({Deflated("a", data)});
    const std::size_t packed = RawDeflate(data).size();
    for (std::size_t cut = 0; cut < packed; ++cut) {
        // Each round overwrites the same field, so the archive is built once. The stream itself
        // stays whole, and only the length the directory claims gets shorter.
        Set32(zip, Directory(zip) + 20, static_cast<std::uint32_t>(cut));  // the directory's compressed size
        MemorySource source(zip);
        const auto archive = ZipArchive::Open(source);
        ASSERT_TRUE(archive);
        // Damaged is expected even at the last cut, which withholds a single byte: a stream that
        // has not reached its end must not pass, however much of the text it has produced.
        ASSERT_EQ(ExtractAll(*archive, 0).result, ZipExtractResult::Damaged) << "cut at " << cut;
    }
}

TEST(ZipArchive, SinkCanStopTheExtraction) {
    // With pieces of at most 64 KiB, 200'000 bytes need four calls or more, so a stop at the
    // second comes well before the end.
    const Bytes zip = BuildZip({Stored("s", Noise(200'000)), Deflated("d", Noise(200'000))});
    MemorySource source(zip);
    const auto archive = ZipArchive::Open(source);
    ASSERT_TRUE(archive);
    for (std::size_t i = 0; i < archive->EntryCount(); ++i) {
        int calls = 0;
        // The sink accepts the first piece and refuses the second. The count of exactly two shows
        // that it is not called again after it has said no.
        EXPECT_EQ(archive->Extract(i, [&](auto) { return ++calls < 2; }), ZipExtractResult::Stopped);
        EXPECT_EQ(calls, 2);
    }
}

// --- Damaged directories ---

// Two entries, no comment.
Bytes TwoEntries(const ArchiveOptions& options = {}) {
    // The ZIP64 case that shortens the extra field counts on the first name being five bytes long.
    // The second entry is deflated, so both methods are present.
    return BuildZip({Stored("a.txt", "alpha"), Deflated("b/c.txt", kText)}, options);
}

struct DamageCase {
    const char* name;
    friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
    // Called without a check in the test, so every case has to supply one.
    std::function<void(Bytes&)> damage;
    bool zip64 = false;
};

class ZipOpenRefuses : public testing::TestWithParam<DamageCase> {};

TEST_P(ZipOpenRefuses, DamagedDirectories) {
    Bytes zip = TwoEntries({.zip64 = GetParam().zip64});
    // Comes before the source is made, because some cases change the number of bytes.
    GetParam().damage(zip);
    MemorySource source(zip);
    EXPECT_FALSE(ZipArchive::Open(source));
}

// Where a case changes the entry count it sets both count fields, so that the refusal cannot come
// from the two being unequal. 0xFFFE is the largest count that is not the ZIP64 marker, and
// 0x7FFFFFFF likewise stays clear of the 32-bit marker. The cases marked true patch the ZIP64
// records, since the plain fields there hold nothing but markers.
INSTANTIATE_TEST_SUITE_P(
    Table, ZipOpenRefuses,
    testing::Values(
        DamageCase{"NoBytes", [](Bytes& z) { z.clear(); }, false},
        DamageCase{"EndSignatureBroken", [](Bytes& z) { z[EndRecord(z)] ^= 1; }, false},
        DamageCase{"CommentLongerThanWhatFollows", [](Bytes& z) { Set16(z, EndRecord(z) + 20, 1); }, false},
        DamageCase{"BytesAfterTheEndRecord", [](Bytes& z) { z.push_back(0); }, false},
        DamageCase{"SecondDisk", [](Bytes& z) { Set16(z, EndRecord(z) + 4, 1); }, false},
        DamageCase{"EntriesOnThisDiskDiffer", [](Bytes& z) { Set16(z, EndRecord(z) + 8, 1); }, false},
        DamageCase{"DirectoryOffsetPastTheEnd",
                   [](Bytes& z) { Set32(z, EndRecord(z) + 16, static_cast<std::uint32_t>(z.size() + 100)); }, false},
        DamageCase{"DirectoryOffsetShifted", [](Bytes& z) { Set32(z, EndRecord(z) + 16, Directory(z) + 1); }, false},
        DamageCase{"DirectoryLargerThanTheSource", [](Bytes& z) { Set32(z, EndRecord(z) + 12, 0x7FFFFFFF); }, false},
        DamageCase{"DirectorySizeShort", [](Bytes& z) { Set32(z, EndRecord(z) + 12, Get32(z, EndRecord(z) + 12) - 1); },
                   false},
        DamageCase{"MoreEntriesThanTheDirectoryHolds",
                   [](Bytes& z) { Set16(z, EndRecord(z) + 8, 3), Set16(z, EndRecord(z) + 10, 3); }, false},
        DamageCase{"FewerEntriesThanTheDirectoryHolds",
                   [](Bytes& z) { Set16(z, EndRecord(z) + 8, 1), Set16(z, EndRecord(z) + 10, 1); }, false},
        DamageCase{"HugeEntryCount",
                   [](Bytes& z) { Set16(z, EndRecord(z) + 8, 0xFFFE), Set16(z, EndRecord(z) + 10, 0xFFFE); }, false},
        DamageCase{"CentralSignatureBroken", [](Bytes& z) { z[Directory(z)] ^= 1; }, false},
        DamageCase{"NameRunsPastTheDirectory", [](Bytes& z) { Set16(z, Directory(z) + 28, 0xFFFF); }, false},
        DamageCase{"LocalHeaderInsideTheDirectory", [](Bytes& z) { Set32(z, Directory(z) + 42, Directory(z)); }, false},
        DamageCase{"LocalHeaderPastTheEnd", [](Bytes& z) { Set32(z, Directory(z) + 42, 0x7FFFFFFF); }, false},
        DamageCase{"CompressedSizeReachesPastTheDirectory", [](Bytes& z) { Set32(z, Directory(z) + 20, 1000); }, false},
        DamageCase{"SaturatedSizeWithoutZip64Extra", [](Bytes& z) { Set32(z, Directory(z) + 24, 0xFFFFFFFF); }, false},
        DamageCase{"EntryOnAnotherDisk", [](Bytes& z) { Set16(z, Directory(z) + 34, 1); }, false},
        DamageCase{"Zip64RecordSignatureBroken", [](Bytes& z) { z[Zip64Record(z)] ^= 1; }, true},
        DamageCase{"Zip64LocatorPastTheEnd", [](Bytes& z) { Set32(z, EndRecord(z) - 12, 0x7FFFFFFF); }, true},
        DamageCase{"Zip64EntryCountsDiffer", [](Bytes& z) { Set32(z, Zip64Record(z) + 24, 1); }, true},
        DamageCase{"Zip64DirectoryOffsetPastTheEnd",
                   [](Bytes& z) { Set32(z, Zip64Record(z) + 48, static_cast<std::uint32_t>(z.size() + 1)); }, true},
        // The first entry's ZIP64 field ("a.txt") cut to the two sizes: the offset is missing.
        DamageCase{"Zip64ExtraMissingTheOffset", [](Bytes& z) { Set16(z, Zip64Directory(z) + 46 + 5 + 2, 16); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZipArchive, NoPrefixOfAnArchiveOpens) {
    for (const bool zip64 : {false, true}) {
        const Bytes zip = TwoEntries({.zip64 = zip64});
        // Runs from the empty prefix to the one that lacks a single byte. The end record comes
        // last, so each prefix has lost at least part of it.
        for (std::size_t cut = 0; cut < zip.size(); ++cut) {
            const auto prefix = std::span(zip).first(cut);
            MemorySource source(prefix);
            ASSERT_FALSE(ZipArchive::Open(source)) << "zip64 " << zip64 << ", cut at " << cut;
        }
    }
}

// Reads that touch one byte fail, as on a bad disk sector. They still fill
// out, so only the result tells of the failure.
class UnreadableByteSource : public RandomAccessSource {
public:
    UnreadableByteSource(const Bytes& bytes, std::uint64_t bad) : fInner(bytes), fBad(bad) {}
    std::uint64_t Size() const override { return fInner.Size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // The inner read comes first and fills the buffer, so a caller that ignored the result
        // would go on with correct-looking data and the test would notice.
        const bool read = fInner.ReadAt(offset, out);
        // Subtracting after the comparison avoids an overflow in offset plus size. A read of 10
        // bytes at 100 fails for a bad byte at 109, as 9 < 10, and passes for one at 110. An empty
        // read never touches the bad byte.
        return read && !(offset <= fBad && fBad - offset < out.size());
    }

private:
    MemorySource fInner;
    std::uint64_t fBad;
};

TEST(ZipArchive, AFailedReadFailsJustTheEntryItHits) {
    // The last entry is large enough that the search for the end record leaves the first two unread.
    const std::vector<TestEntry> entries = {Deflated("deflated.bin", Noise(20'000)),
                                            Stored("stored.bin", Noise(20'000)), Stored("last.bin", Noise(70'000))};
    const Bytes zip = BuildZip(entries);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> records;  // local header to end of data
    {
        // This first archive reads from an undamaged source, just to learn where each entry lies.
        MemorySource source(zip);
        const auto archive = ZipArchive::Open(source);
        ASSERT_TRUE(archive);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ZipEntry& entry = archive->Entry(i);
            const std::uint64_t start = entry.LocalHeaderOffset;
            // 30 bytes of fixed header, the name, then the data. The sum is exact because these
            // entries have neither an extra field nor a descriptor. The first starts at 0 with a
            // name of 12 bytes, so its data begins at 42.
            records.emplace_back(start, start + 30 + entries[i].name.size() + entry.CompressedSize);
        }
    }
    std::size_t opened = 0;
    // Steps through the archive instead of trying every byte, as each round may unpack all three
    // entries.
    for (std::uint64_t bad = 0; bad < zip.size(); bad += 997) {
        UnreadableByteSource source(zip, bad);
        const auto archive = ZipArchive::Open(source);
        if (!archive) {
            // A bad byte in the directory or in the part searched for the end record keeps the
            // archive from opening, which is allowed here.
            continue;
        }
        ++opened;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The end is exclusive. A bad byte in the header or the name counts as a hit just as
            // one in the data does.
            const bool hit = bad >= records[i].first && bad < records[i].second;
            const Extracted extracted = ExtractAll(*archive, i);
            EXPECT_EQ(extracted.result, hit ? ZipExtractResult::Damaged : ZipExtractResult::Ok)
                << "entry " << i << ", bad byte " << bad;
        }
    }
    // Most of the first entry lies before the last 64 KiB.
    EXPECT_GT(opened, 10u);
}

TEST(MemorySource, ReadsOnlyWhatItHolds) {
    const Bytes bytes = {1, 2, 3, 4};
    MemorySource source(bytes);
    std::array<std::uint8_t, 2> two{};
    // A read that ends exactly at the last byte succeeds, while the one from 3 would need a fifth
    // byte.
    EXPECT_TRUE(source.ReadAt(2, two));
    EXPECT_EQ(two, (std::array<std::uint8_t, 2>{3, 4}));
    EXPECT_FALSE(source.ReadAt(3, two));
    // An offset beyond the end fails even when nothing is asked for. Offset 4, the end itself, is
    // still valid for an empty read.
    EXPECT_FALSE(source.ReadAt(5, std::span(two).first(0)));
    // The largest offset plus 2 wraps round to 1, so a check that simply added the two would let
    // this through.
    EXPECT_FALSE(source.ReadAt(~std::uint64_t{0}, two));
    EXPECT_TRUE(source.ReadAt(4, std::span(two).first(0)));
}

// --- Where entries may be unpacked ---

struct PathCase {
    const char* name;
    friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
    std::u16string stored;
    // Empty when the name must be refused. Otherwise it is the expected path, with backslashes and
    // with a folder's trailing separator kept.
    std::optional<std::u16string> path;
};

class SafeRelativePathTable : public testing::TestWithParam<PathCase> {};

TEST_P(SafeRelativePathTable, GivesAWindowsPathOnlyInsideTheFolder) {
    EXPECT_EQ(SafeRelativePath(GetParam().stored), GetParam().path);
}

const std::nullopt_t kRefused = std::nullopt;

// Parent steps are refused even where they would stay inside, as in a/b/../c. Trailing dots and
// blanks are refused because Windows drops them, so that "a." would name "a". Device names count
// in either case and with an extension, while com10 and nul1 are ordinary names. The case with a
// NUL passes its length, as the string would otherwise end at "a".
INSTANTIATE_TEST_SUITE_P(
    Table, SafeRelativePathTable,
    testing::Values(
        PathCase{"File", u"Sombrix.exe", u"Sombrix.exe"},
        PathCase{"FileInSubFolder", u"lang/ja/readme.txt", u"lang\\ja\\readme.txt"},
        PathCase{"Folder", u"sub/", u"sub\\"}, PathCase{"NestedFolder", u"a/b/c/", u"a\\b\\c\\"},
        PathCase{"BackslashesKept", u"sub\\a.txt", u"sub\\a.txt"}, PathCase{"FolderWithBackslash", u"sub\\", u"sub\\"},
        PathCase{"Japanese", u"説明/最新.txt", u"説明\\最新.txt"},
        PathCase{"DotsInside", u".config/a..b.c", u".config\\a..b.c"}, PathCase{"InnerBlanks", u" a b/c", u" a b\\c"},
        PathCase{"DeviceNameInsideLonger", u"console.txt/com10/nul1", u"console.txt\\com10\\nul1"},
        PathCase{"Empty", u"", kRefused}, PathCase{"RootSlash", u"/", kRefused},
        PathCase{"AbsoluteSlash", u"/x", kRefused}, PathCase{"AbsoluteBackslash", u"\\x", kRefused},
        PathCase{"UncPath", u"\\\\server\\share\\x", kRefused},
        PathCase{"UncPathSlashes", u"//server/share/x", kRefused}, PathCase{"DriveSlash", u"C:/x", kRefused},
        PathCase{"DriveRelative", u"C:x", kRefused}, PathCase{"DriveOnly", u"C:", kRefused},
        PathCase{"AlternateStream", u"Sombrix.exe:hidden", kRefused},
        PathCase{"AlternateStreamType", u"a/b::$DATA", kRefused}, PathCase{"ParentFirst", u"../x", kRefused},
        PathCase{"ParentBackslash", u"..\\x", kRefused}, PathCase{"ParentTwiceOut", u"a/../../x", kRefused},
        PathCase{"ParentStayingInside", u"a/b/../c", kRefused}, PathCase{"ParentLast", u"a/..", kRefused},
        PathCase{"ParentFolder", u"../", kRefused}, PathCase{"ParentAlone", u"..", kRefused},
        PathCase{"CurrentFolder", u"./x", kRefused}, PathCase{"CurrentInside", u"a/./b", kRefused},
        PathCase{"EmptyComponent", u"a//b", kRefused}, PathCase{"EmptyComponentBackslashes", u"a\\\\b", kRefused},
        PathCase{"TwoTrailingSlashes", u"a//", kRefused}, PathCase{"TrailingDot", u"a.", kRefused},
        PathCase{"TrailingDotInFolder", u"a./b", kRefused}, PathCase{"TrailingBlank", u"a /b", kRefused},
        PathCase{"Tab", u"a\tb", kRefused}, PathCase{"Nul", std::u16string(u"a\0b", 3), kRefused},
        PathCase{"Less", u"a<b", kRefused}, PathCase{"Greater", u"a>b", kRefused}, PathCase{"Quote", u"a\"b", kRefused},
        PathCase{"Bar", u"a|b", kRefused}, PathCase{"Question", u"a?b", kRefused},
        PathCase{"Star", u"sub/*.txt", kRefused}, PathCase{"DeviceCon", u"con", kRefused},
        PathCase{"DeviceWithExtension", u"sub/NUL.txt", kRefused},
        PathCase{"DeviceBlankBeforeExtension", u"aux .log", kRefused}, PathCase{"DeviceNumbered", u"Com1", kRefused},
        PathCase{"DevicePrinterPort", u"lpt9.dat", kRefused}, PathCase{"DeviceSuperscript", u"COM\u00B9", kRefused},
        PathCase{"DeviceConsoleInput", u"conin$", kRefused}, PathCase{"DeviceAsFolder", u"prn/x.txt", kRefused}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
