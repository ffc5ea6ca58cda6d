/*
 * Follows a downloaded version file from raw bytes to the decision whether an update is offered.
 * VersionSourceOfBody turns the bytes into text with uniform line ends, SplitVersionLines cuts
 * that text into lines, ApplyVersionSource sorts the lines into version, archive address, digest
 * and notes, and OffersUpdate judges the result. The smaller helpers for lines, file names and
 * digests are checked on their own in between. The tests share no state, only small builders for
 * byte vectors and lines.
 */
#include "core/version_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sha256_text.h"

namespace core {
namespace {

// Taking int lets a row mix character literals with values above 0x7F, which would be a narrowing
// error in a braced list of char.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    return std::vector<std::uint8_t>(values.begin(), values.end());
}

// A char converts to std::uint8_t modulo 256, so '\xEF' becomes 0xEF even where char is signed. A
// string literal ends here at its first NUL, which is why the row with a NUL inside uses the list
// overload.
std::vector<std::uint8_t> Bytes(std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// Stands in for the ANSI code page: marks each byte so the test can see the
// bytes went through it.
std::u16string FakeAnsi(std::span<const std::uint8_t> bytes) {
    // The prefix shows up in the result only if the decoder used this function, so rows with a
    // byte order mark also prove that it was left out.
    std::u16string text = u"[ansi]";
    for (auto b : bytes) {
        text.push_back(b);
    }
    return text;
}

struct DecodeCase {
    const char* name;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::uint8_t> body;
    std::u16string source;  // as the checker hands it on
};

class VersionSourceTable : public testing::TestWithParam<DecodeCase> {};

TEST_P(VersionSourceTable, DecodesSplitsAndEndsEveryLineWithCrLf) {
    EXPECT_EQ(VersionSourceOfBody(GetParam().body, FakeAnsi), GetParam().source);
}

// Utf8Broken shows how damage is counted: the cut-off sequence E6 9C gives one U+FFFD, not two,
// and the lone FF gives another. In Utf16Be the last zero byte has no partner and is dropped. The
// mark is written as a literal of its own before "a\n" because a hex escape takes every hex digit
// that follows, and 'a' is one.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionSourceTable,
    testing::Values(
        DecodeCase{"Empty", {}, u""},
        DecodeCase{"Utf8MarkOnly", Bytes({0xEF, 0xBB, 0xBF}), u""},
        DecodeCase{"Utf16LeMarkOnly", Bytes({0xFF, 0xFE}), u""},
        DecodeCase{"OneLineBreak", Bytes({0xEF, 0xBB, 0xBF, '\n'}), u"\r\n"},
        DecodeCase{"Utf8", Bytes({0xEF, 0xBB, 0xBF, '$', 'v', '=', 0xE6, 0x9C, 0x80, '\n', 'x'}),
                   u"$v=最\r\nx\r\n"},
        DecodeCase{"Utf8Broken", Bytes({0xEF, 0xBB, 0xBF, 'a', 0xE6, 0x9C, 'b', 0xFF}), u"a\uFFFDb\uFFFD\r\n"},
        DecodeCase{"Utf8FourBytes", Bytes({0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600\r\n"},
        DecodeCase{"Utf16Le", Bytes({0xFF, 0xFE, 0x00, 0x67, '\r', 0, '\n', 0, 'a', 0}), u"最\r\na\r\n"},
        DecodeCase{"Utf16Be", Bytes({0xFE, 0xFF, 0x67, 0x00, 0, '\r', 0, 'a', 0}), u"最\r\na\r\n"},
        DecodeCase{"Utf16OddByteDropped", Bytes({0xFF, 0xFE, 'a', 0, 'b'}), u"a\r\n"},
        DecodeCase{"NoMarkGoesThroughAnsi", Bytes("a\nb"), u"[ansi]a\r\nb\r\n"},
        DecodeCase{"LoneCrAndLoneLf", Bytes("\xEF\xBB\xBF" "a\rb\nc\r\n\r\nd"), u"a\r\nb\r\nc\r\n\r\nd\r\n"},
        DecodeCase{"NoEmptyLineAfterFinalBreak", Bytes("\xEF\xBB\xBF" "a\r\n"), u"a\r\n"},
        DecodeCase{"TwoBreaksAtTheEnd", Bytes("\xEF\xBB\xBF" "a\n\n"), u"a\r\n\r\n"},
        DecodeCase{"NulEndsTheText", Bytes({0xEF, 0xBB, 0xBF, 'a', '\n', 'b', 0, 'c', '\n'}), u"a\r\nb\r\n"}));

// Nothing is trimmed: the spaces around the address stay in the value, and a space before the
// dollar sign makes the line an ordinary one. A line that does not qualify yields an empty
// VersionLine, not an error.
TEST(ParseVersionLine, SplitsAtTheFirstEqualsOfADollarLine) {
    EXPECT_EQ(ParseVersionLine(u"$version=0.3.11.0=beta"), (VersionLine{u"$version", u"0.3.11.0=beta"}));
    EXPECT_EQ(ParseVersionLine(u"$url= http://h/a.zip "), (VersionLine{u"$url", u" http://h/a.zip "}));
    EXPECT_EQ(ParseVersionLine(u"$=x"), (VersionLine{u"$", u"x"}));
    EXPECT_EQ(ParseVersionLine(u" $version=1"), VersionLine{});
    EXPECT_EQ(ParseVersionLine(u"$version"), VersionLine{});
    EXPECT_EQ(ParseVersionLine(u""), VersionLine{});
}

struct FindCase {
    const char* name;
    friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }
    std::u16string text;
    std::u16string value;
};

class FindVersionValueTable : public testing::TestWithParam<FindCase> {};

TEST_P(FindVersionValueTable, TakesTheLastLineStartingWithDollarVersion) {
    EXPECT_EQ(FindVersionValue(GetParam().text), GetParam().value);
}

// The match is on the start of the line, so $versions counts as well. The last match is chosen
// before its value is read; if it has no equals sign the result is empty, and an earlier good line
// does not step in.
INSTANTIATE_TEST_SUITE_P(
    Table, FindVersionValueTable,
    testing::Values(FindCase{"None", u"notes\r\n", u""},
                    FindCase{"Plain", u"$version=0.3.11.0\r\n", u"0.3.11.0"},
                    FindCase{"LastWins", u"$version=1.0.0.0\r\n$version=2.0.0.0\r\n", u"2.0.0.0"},
                    FindCase{"LongerKeyCounts", u"$versions=9\r\n", u"9"},
                    FindCase{"CapitalVNotFound", u"$Version=1.0.0.0\r\n", u""},
                    FindCase{"LastWithoutEqualsEmpties", u"$version=1\r\n$version\r\n", u""},
                    FindCase{"LoneLfLines", u"x\n$version=3\nnote", u"3"}));

// Only the forward slash separates. Backslashes stay in the name, so the result needs
// IsPlainFileName before it is used as a file name.
TEST(FileNameOfURL, IsTheTextAfterTheLastSlash) {
    EXPECT_EQ(FileNameOfURL(u"http://host/dir/update.zip"), u"update.zip");
    EXPECT_EQ(FileNameOfURL(u"update.zip"), u"");
    EXPECT_EQ(FileNameOfURL(u"http://host/dir/"), u"");
    EXPECT_EQ(FileNameOfURL(u"http://host/a\\..\\b.zip"), u"a\\..\\b.zip");
}

TEST(IsPlainFileName, RefusesWhatCouldNameAnotherPlace) {
    for (const char16_t* good : {u"update.zip", u"Sombrix 0.4.zip", u"更新.zip", u"a..b.zip"}) {
        EXPECT_TRUE(IsPlainFileName(good));
    }
    // Besides separators and wildcards this covers names Windows reads differently from how they
    // are written: c:b.zip is relative to a drive, and a trailing dot or space is stripped.
    for (const char16_t* bad : {u"", u".", u"..", u"a\\b.zip", u"..\\b.zip", u"c:b.zip", u"a<b", u"a>b", u"a\"b",
                                u"a|b", u"a?b", u"a*b", u"a\tb", u"name.", u"name "}) {
        EXPECT_FALSE(IsPlainFileName(bad));
    }
}

// A SHA-256 digest has 32 bytes, two hex digits each. Both letter cases pass; 63 and 65 digits do
// not.
TEST(IsSha256Text, WantsExactlySixtyFourHexDigits) {
    const std::u16string digest(64, u'a');
    EXPECT_TRUE(IsSha256Text(digest));
    EXPECT_TRUE(IsSha256Text(std::u16string(32, u'F') + std::u16string(32, u'0')));
    EXPECT_FALSE(IsSha256Text(digest.substr(1)));
    EXPECT_FALSE(IsSha256Text(digest + u"a"));
    EXPECT_FALSE(IsSha256Text(std::u16string(63, u'a') + u"g"));
    EXPECT_FALSE(IsSha256Text(u""));
}

std::vector<std::u16string> Lines(std::u16string_view text) { return SplitVersionLines(text); }

TEST(ApplyVersionSource, TakesTheFirstControlLinesOutAndKeepsTheNotesInOrder) {
    // The repeated $version and $url lines reach neither the fields nor the notes. $Version=x
    // stays in the notes because keys are matched with case, and the empty line before the last
    // one is kept too.
    const auto content = ApplyVersionSource(Lines(
        u"新機能\r\n$version=1.0.0.0\r\n$url=http://h/u1.zip\r\n$Version=x\r\n$note\r\n$version=2.0.0.0\r\n"
        u"$url=http://h/u2.zip\r\n$sha256=abc\r\n$other=1\r\n\r\n最後"));
    EXPECT_EQ(content.NewVersion, u"1.0.0.0");
    EXPECT_EQ(content.ZipURL, u"http://h/u1.zip");
    EXPECT_EQ(content.Sha256, u"abc");
    EXPECT_EQ(content.Notes, u"新機能\r\n$Version=x\r\n$note\r\n$other=1\r\n\r\n最後\r\n");
}

TEST(ApplyVersionSource, AnEmptyTextShowsUnknownVersionAndNoUpdate) {
    const auto content = ApplyVersionSource({});
    EXPECT_EQ(content.NewVersion, u"?.?.?.?");
    EXPECT_EQ(content.Notes, u"");
    EXPECT_FALSE(OffersUpdate(content));
}

TEST(OffersUpdate, NeedsAUsableArchiveNameAndAWellFormedDigest) {
    const std::u16string digest(64, u'0');
    // The view may point into a temporary such as a literal plus the digest: the temporary lives
    // until the whole expectation has been evaluated.
    const auto offers = [&](std::u16string_view text) { return OffersUpdate(ApplyVersionSource(Lines(text))); };
    EXPECT_TRUE(offers(u"$url=http://h/sombrix.zip\n$sha256=" + digest));
    EXPECT_FALSE(offers(u"$url=http://h/sombrix.zip"));
    // An empty address and one that ends in a slash both give an empty file name, and two dots
    // alone are no plain name. A well-formed digest does not make up for any of them.
    EXPECT_FALSE(offers(u"$url=\n$sha256=" + digest));
    EXPECT_FALSE(offers(u"$url=http://h/dir/\n$sha256=" + digest));
    EXPECT_FALSE(offers(u"$url=http://h/..\n$sha256=" + digest));
    EXPECT_FALSE(offers(u"$url=http://h/a.zip\n$sha256=" + digest.substr(2)));
    // Only an archive, never one of the program's own files.
    EXPECT_TRUE(offers(u"$url=http://h/SOMBRIX.ZIP\n$sha256=" + digest));
    EXPECT_FALSE(offers(u"$url=http://h/property.ini\n$sha256=" + digest));
    EXPECT_FALSE(offers(u"$url=http://h/Sombrix.exe\n$sha256=" + digest));
    // Only the version and URL lines: nothing left for the notes.
    EXPECT_EQ(ApplyVersionSource(Lines(u"$version=1\r\n$url=http://h/a.zip\r\n")).Notes, u"");
}

}  // namespace
}  // namespace core
