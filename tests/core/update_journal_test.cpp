/*
 * Checks the journal's format from both sides: an encoded journal must decode to an equal value,
 * and damaged bytes must decode to nothing. The good bytes come from EncodeUpdateJournal. Most of
 * the bad ones are spelled out as lines and turned into bytes by Utf16Le, so they do not depend on
 * the encoder.
 */
#include "core/update_journal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace core {
namespace {

std::vector<std::uint8_t> Utf16Le(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        // Low byte first: U+304A becomes 4A 30.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST(UpdateJournal, WhatIsWrittenIsReadBackWithNamesInAnyScript) {
    const UpdateJournal journal{
        u"0.3.12.0", {u"Sombrix.exe_", u"docs\\お知らせ.txt", u"WinLister.exe"}, {u"docs", u"docs\\sub (x86) & co"}};
    EXPECT_EQ(DecodeUpdateJournal(EncodeUpdateJournal(journal)), journal);
    // An empty version is a valid value, unlike the missing version line of the no_version case.
    const UpdateJournal empty_version{u"", {u"readme.txt"}, {}};
    EXPECT_EQ(DecodeUpdateJournal(EncodeUpdateJournal(empty_version)), empty_version);
}

struct DamagedCase {
    const char* label;
    std::vector<std::uint8_t> bytes;
};

class DamagedJournals : public testing::TestWithParam<DamagedCase> {};

// A journal that is not whole, or names anything outside the folder, is never acted on.
TEST_P(DamagedJournals, AreNoJournal) {
    EXPECT_FALSE(DecodeUpdateJournal(GetParam().bytes).has_value());
}

std::vector<std::uint8_t> CutShort() {
    // Twelve bytes are six UTF-16 units, so the length stays even and this case is not refused for
    // the reason odd_length is.
    auto bytes = EncodeUpdateJournal({u"1.0.0.0", {u"a.txt", u"b.txt"}, {}});
    bytes.resize(bytes.size() - 12);  // the end line is gone
    return bytes;
}

// The cases with bad paths carry one version line and a closing end line, so that the path is what
// gets them refused.
INSTANTIATE_TEST_SUITE_P(
    Journals, DamagedJournals,
    testing::Values(DamagedCase{"empty", {}}, DamagedCase{"odd_length", {0x76}}, DamagedCase{"cut_short", CutShort()},
                    DamagedCase{"no_version", Utf16Le(u"file=a.txt\r\nend\r\n")},
                    DamagedCase{"two_versions", Utf16Le(u"version=1\r\nversion=2\r\nend\r\n")},
                    DamagedCase{"unknown_line", Utf16Le(u"version=1\r\ndelete=a.txt\r\nend\r\n")},
                    DamagedCase{"after_the_end", Utf16Le(u"version=1\r\nend\r\nfile=a.txt\r\n")},
                    DamagedCase{"parent", Utf16Le(u"version=1\r\nfile=..\\outside.txt\r\nend\r\n")},
                    DamagedCase{"rooted", Utf16Le(u"version=1\r\nfile=C:\\Windows\\win.ini\r\nend\r\n")},
                    DamagedCase{"share", Utf16Le(u"version=1\r\nfolder=\\\\server\\share\r\nend\r\n")}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.label; });

}  // namespace
}  // namespace core
