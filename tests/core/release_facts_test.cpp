// The facts a release signs behind its notes, how they are read, and what a
// program from before them shows of such a file.
#include "core/release_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "core/utf8.h"
#include "core/version_file.h"
#include "core/version_number.h"

namespace {

using core::ReleaseFacts;

std::u16string Behind(std::u16string_view notes, std::u16string_view facts) {
    return std::u16string(notes) + u'\0' + std::u16string(facts);
}

struct FactsCase {
    std::string name;
    std::u16string text;
    std::optional<ReleaseFacts> facts;
};

class ReleaseFactsTable : public testing::TestWithParam<FactsCase> {};

TEST_P(ReleaseFactsTable, ReadsOnlyWhatFollowsTheFirstNul) {
    EXPECT_EQ(core::ReleaseFactsOf(GetParam().text), GetParam().facts);
}

constexpr std::u16string_view kNotes = u"$version=0.4.0.0\r\n新しい版\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseFactsTable,
    testing::Values(
        FactsCase{"ChannelAndSize", Behind(kNotes, u"$channel=64bit\r\n$size=2345678\r\n"),
                  ReleaseFacts{u"64bit", 2345678, std::nullopt}},
        FactsCase{"WithExpiry", Behind(kNotes, u"$channel=32bit\r\n$size=1\r\n$expires=2027-06-30T12:34:56Z\r\n"),
                  ReleaseFacts{u"32bit", 1, 1814358896}},
        FactsCase{"LoneLfAndNoLastBreak", Behind(kNotes, u"$size=7\n$channel=64bit"),
                  ReleaseFacts{u"64bit", 7, std::nullopt}},
        FactsCase{"BlankLinesAndLaterFacts", Behind(kNotes, u"\r\n$channel=64bit\r\n\r\n$size=7\r\n$mirror=x\r\n"),
                  ReleaseFacts{u"64bit", 7, std::nullopt}},
        FactsCase{"ASecondNulEndsThem", Behind(kNotes, Behind(u"$channel=64bit\r\n$size=7\r\n", u"garbage")),
                  ReleaseFacts{u"64bit", 7, std::nullopt}},
        FactsCase{"NoNul", std::u16string(kNotes) + u"$channel=64bit\r\n$size=7\r\n", std::nullopt},
        FactsCase{"NothingBehindTheNul", Behind(kNotes, u""), std::nullopt},
        FactsCase{"NoChannel", Behind(kNotes, u"$size=7\r\n"), std::nullopt},
        FactsCase{"EmptyChannel", Behind(kNotes, u"$channel=\r\n$size=7\r\n"), std::nullopt},
        FactsCase{"NoSize", Behind(kNotes, u"$channel=64bit\r\n"), std::nullopt},
        FactsCase{"SizeZero", Behind(kNotes, u"$channel=64bit\r\n$size=0\r\n"), std::nullopt},
        FactsCase{"SizeSigned", Behind(kNotes, u"$channel=64bit\r\n$size=+7\r\n"), std::nullopt},
        FactsCase{"SizeWithBlank", Behind(kNotes, u"$channel=64bit\r\n$size=7 \r\n"), std::nullopt},
        FactsCase{"SizeTooLong", Behind(kNotes, u"$channel=64bit\r\n$size=99999999999999999999\r\n"), std::nullopt},
        FactsCase{"SizeTwice", Behind(kNotes, u"$channel=64bit\r\n$size=7\r\n$size=8\r\n"), std::nullopt},
        FactsCase{"ChannelTwice", Behind(kNotes, u"$channel=64bit\r\n$channel=32bit\r\n$size=7\r\n"), std::nullopt},
        FactsCase{"ExpiryTwice",
                  Behind(kNotes,
                         u"$channel=64bit\r\n$size=7\r\n$expires=2027-01-01T00:00:00Z\r\n"
                         u"$expires=2099-01-01T00:00:00Z\r\n"),
                  std::nullopt},
        FactsCase{"ExpiryMalformed", Behind(kNotes, u"$channel=64bit\r\n$size=7\r\n$expires=2027-06-30\r\n"),
                  std::nullopt},
        FactsCase{"NotAControlLine", Behind(kNotes, u"$channel=64bit\r\n$size=7\r\nhello\r\n"), std::nullopt}),
    core::CaseName{});

struct InstantCase {
    std::string name;
    std::u16string text;
    std::optional<std::int64_t> seconds;
};

class UtcInstantTable : public testing::TestWithParam<InstantCase> {};

TEST_P(UtcInstantTable, ReadsOnlyARealMomentInUtc) {
    EXPECT_EQ(core::ParseUtcInstant(GetParam().text), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Table, UtcInstantTable,
                         testing::Values(InstantCase{"Epoch", u"1970-01-01T00:00:00Z", 0},
                                         InstantCase{"LeapDay", u"2024-02-29T23:59:59Z", 1709251199},
                                         InstantCase{"Y2K", u"2000-03-01T00:00:00Z", 951868800},
                                         InstantCase{"LastYear", u"9999-12-31T23:59:59Z", 253402300799},
                                         InstantCase{"NoLeapDay", u"2023-02-29T00:00:00Z", std::nullopt},
                                         InstantCase{"CenturyNoLeap", u"2100-02-29T00:00:00Z", std::nullopt},
                                         InstantCase{"Month13", u"2027-13-01T00:00:00Z", std::nullopt},
                                         InstantCase{"Day31OfApril", u"2027-04-31T00:00:00Z", std::nullopt},
                                         InstantCase{"Hour24", u"2027-01-01T24:00:00Z", std::nullopt},
                                         InstantCase{"LeapSecond", u"2027-01-01T23:59:60Z", std::nullopt},
                                         InstantCase{"BeforeEpoch", u"1969-12-31T23:59:59Z", std::nullopt},
                                         InstantCase{"NoZone", u"2027-01-01T00:00:00", std::nullopt},
                                         InstantCase{"Offset", u"2027-01-01T00:00:00+09:00", std::nullopt},
                                         InstantCase{"Lowercase", u"2027-01-01t00:00:00z", std::nullopt},
                                         InstantCase{"DateOnly", u"2027-01-01", std::nullopt},
                                         InstantCase{"Empty", u"", std::nullopt}),
                         core::CaseName{});

struct VersionCase {
    std::string name;
    std::u16string text;
    std::optional<core::FourPartVersion> version;
};

class FourPartVersionTable : public testing::TestWithParam<VersionCase> {};

TEST_P(FourPartVersionTable, ReadsFourNumbers) {
    EXPECT_EQ(core::ParseFourPartVersion(GetParam().text), GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FourPartVersionTable,
    testing::Values(
        VersionCase{"Release", u"0.3.11.0", core::FourPartVersion{0, 3, 11, 0}},
        VersionCase{"LeadingZeros", u"00.03.011.0", core::FourPartVersion{0, 3, 11, 0}},
        VersionCase{"Largest", u"4294967295.0.0.0", core::FourPartVersion{4294967295u, 0, 0, 0}},
        VersionCase{"PastThirtyTwoBits", u"4294967296.0.0.0", std::nullopt},
        VersionCase{"ThreeParts", u"0.3.11", std::nullopt}, VersionCase{"FiveParts", u"0.3.11.0.1", std::nullopt},
        VersionCase{"EmptyPart", u"0..11.0", std::nullopt}, VersionCase{"TrailingDot", u"0.3.11.0.", std::nullopt},
        VersionCase{"Blank", u" 0.3.11.0", std::nullopt}, VersionCase{"Letters", u"0.3.11.0a", std::nullopt},
        VersionCase{"Unknown", u"?.?.?.?", std::nullopt}, VersionCase{"Empty", u"", std::nullopt}),
    core::CaseName{});

TEST(VersionOrder, ComparesPartByPartAsNumbers) {
    EXPECT_TRUE(core::IsVersionAbove(u"0.3.12.0", u"0.3.11.0"));
    EXPECT_TRUE(core::IsVersionAbove(u"0.3.11.1", u"0.3.11.0"));
    EXPECT_TRUE(core::IsVersionAbove(u"1.0.0.0", u"0.99.99.99"));
    EXPECT_TRUE(core::IsVersionAbove(u"0.3.100.0", u"0.3.99.0"));
    EXPECT_FALSE(core::IsVersionAbove(u"0.3.11.0", u"0.3.11.0"));
    EXPECT_FALSE(core::IsVersionAbove(u"0.3.9.0", u"0.3.11.0"));
    EXPECT_FALSE(core::IsVersionAbove(u"9.9.9.9", u""));  // a program without a version is offered nothing
    EXPECT_FALSE(core::IsVersionAbove(u"9.9.9", u"0.3.11.0"));
}

// The bytes the release script writes: UTF-8 with a byte-order mark, CR LF
// lines, the notes, one NUL, the facts.
std::vector<std::uint8_t> NewFormFile() {
    const std::string text =
        "\xEF\xBB\xBF$version=0.4.0.0\r\n$url=http://h/Sombrix-0.4.0.0-64bit.zip\r\n$sha256=" + std::string(64, 'a') +
        "\r\n新しい版\r\n不具合の修正\r\n" + std::string(1, '\0') +
        "$channel=64bit\r\n$size=2345678\r\n$expires=2027-06-30T00:00:00Z\r\n";
    return {text.begin(), text.end()};
}

TEST(ReleaseFacts, AProgramFromBeforeThemSeesExactlyTheNotesAndItsVersion) {
    // What an older version runs on a fetched file (its checker, its page
    // and its start-up check), unchanged.
    const std::vector<std::uint8_t> body = NewFormFile();
    const std::u16string source = core::VersionSourceOfBody(body, {});
    const core::VersionPageContent content = core::ApplyVersionSource(core::SplitVersionLines(source));
    EXPECT_EQ(content.NewVersion, u"0.4.0.0");
    EXPECT_EQ(content.ZipURL, u"http://h/Sombrix-0.4.0.0-64bit.zip");
    EXPECT_EQ(content.Sha256, std::u16string(64, u'a'));
    EXPECT_EQ(content.Notes, u"新しい版\r\n不具合の修正\r\n");
    EXPECT_EQ(core::FindVersionValue(source), u"0.4.0.0");
    EXPECT_EQ(source.find(u"$channel"), std::u16string::npos);
}

TEST(ReleaseFacts, TheCheckerKeepsTheNotesAsBeforeAndTheFactsBehindTheNul) {
    const std::vector<std::uint8_t> body = NewFormFile();
    const std::u16string source = core::ReleaseSourceOfBody(body, {});
    EXPECT_EQ(core::SplitVersionLines(source), core::SplitVersionLines(core::VersionSourceOfBody(body, {})));
    EXPECT_EQ(core::ReleaseFactsOf(source), (ReleaseFacts{u"64bit", 2345678, 1814313600}));
    // A file without a NUL is handed on as before.
    const std::string old_form = "$version=0.4.0.0\nnotes";
    const std::vector<std::uint8_t> old_body(old_form.begin(), old_form.end());
    const auto latin1 = [](std::span<const std::uint8_t> bytes) { return std::u16string(bytes.begin(), bytes.end()); };
    EXPECT_EQ(core::ReleaseSourceOfBody(old_body, latin1), core::VersionSourceOfBody(old_body, latin1));
    EXPECT_EQ(core::ReleaseFactsOf(core::ReleaseSourceOfBody(old_body, latin1)), std::nullopt);
}

}  // namespace
