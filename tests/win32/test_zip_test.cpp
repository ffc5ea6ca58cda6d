// The archives that the update tests build while they run, read back by the
// program's own reader: what a test serves must be what it meant to serve.
#include "test_zip.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zip_archive.h"
#include "win32/file_source.h"
#include "win32/staged_install.h"
#include "wine_test_support.h"

namespace {

using testsupport::TestZipEntry;
using testsupport::U;

// Copies the characters without a terminator, so an empty text gives no bytes.
std::vector<unsigned char> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(TestZip, TheProgramsReaderGetsBackEveryNameFlagAndByte) {
    // Longer than one of the reader's 64 KiB pieces, and not a repeating pattern.
    std::vector<unsigned char> program(150000);
    for (size_t i = 0; i < program.size(); ++i) {
        // Neighbouring bytes differ, so a lost or shifted byte shows in the comparison: i = 0, 1,
        // 2 give 0, 247 and 238 (15838 >> 5 is 494, cut to a byte).
        program[i] = static_cast<unsigned char>((i * 7919) >> 5);
    }
    struct Expected {
        std::u16string name;
        bool utf8_flag;
        std::vector<unsigned char> data;
    };
    const std::vector<Expected> expected = {
        {u"SOMBRI~1.EXE", false, program},
        {u"docs/", false, {}},
        {u"docs/お知らせ.txt", true, Bytes("新しい版\r\n")},
        {u"café.txt", true, Bytes("named in UTF-8 bytes")},
        {u"empty.txt", false, {}},
    };
    // Same order as the expected list, since the loop pairs the two by index. A name goes in as
    // wide text or as raw bytes; C3 A9 is é in UTF-8, so that name must carry the flag too, while
    // the plain ASCII names go without it.
    const std::vector<TestZipEntry> entries = {
        {"SOMBRI~1.EXE", program},
        {"docs/", {}},
        {std::wstring(L"docs/お知らせ.txt"), Bytes("新しい版\r\n")},
        {"caf\xC3\xA9.txt", Bytes("named in UTF-8 bytes")},
        {"empty.txt", {}},
    };
    const std::wstring folder = testsupport::MakeTempDirectory(L"zip");
    const std::wstring path = folder + L"\\update.zip";
    ASSERT_TRUE(testsupport::WriteTestZip(path, entries));

    ui::FileSource source(U(path));
    ASSERT_TRUE(source.Opened());
    const auto archive = core::ZipArchive::Open(source);
    ASSERT_TRUE(archive);
    // A different count ends the test here, because the loop below indexes the archive by the
    // expected list's positions.
    ASSERT_EQ(archive->EntryCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const core::ZipEntry& entry = archive->Entry(i);
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(entry.Name, expected[i].name);
        // Bit 11 of the flags marks a name as UTF-8; method 0 below means stored without
        // compression.
        EXPECT_EQ((entry.Flags & 0x0800) != 0, expected[i].utf8_flag);
        EXPECT_EQ(entry.Method, 0);
        std::vector<unsigned char> data;
        // The data can come in several pieces, so each is appended. The folder and the empty file
        // must also return Ok and leave data empty.
        EXPECT_EQ(archive->Extract(i,
                                   [&](std::span<const std::uint8_t> piece) {
                                       data.insert(data.end(), piece.begin(), piece.end());
                                       return true;
                                   }),
                  core::ZipExtractResult::Ok);
        EXPECT_EQ(data, expected[i].data);
    }

    // The digest a version file announces: of the file's bytes as written.
    EXPECT_EQ(testsupport::Sha256HexOf(Bytes("abc")),
              L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(testsupport::Sha256HexOfFile(path), testsupport::Sha256HexOf(testsupport::ReadFileBytes(path)));
    // A missing file gives an empty text, not a digest.
    EXPECT_EQ(testsupport::Sha256HexOfFile(folder + L"\\missing.zip"), L"");
    ui::RemoveFolderTree(U(folder));
}

}  // namespace
