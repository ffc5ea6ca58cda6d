#include "core/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_stream.h"

namespace core {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The comparer passed here ignores case, and the duplicate check on list texts further down relies
// on that.
ShadowSettings Defaults() {
    ShadowSettings s(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(s);
    return s;
}

// Decoding starts from the defaults, so a field that the image does not supply shows up as its
// default value.
ShadowSettings Decoded(const Bytes& image) {
    auto s = Defaults();
    DecodeSettings(image, s);
    return s;
}

// Lowest byte first: 25 becomes 19 00 00 00 in hex.
void PutU32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// The count is passed apart from the text so that a test can claim more code units than it stores,
// or a negative number.
void PutText(Bytes& b, std::u16string_view text, std::int32_t count) {
    PutU32(b, static_cast<std::uint32_t>(count));
    for (char16_t c : text) {
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
    }
}

void PutText(Bytes& b, std::u16string_view text) {
    PutText(b, text, static_cast<std::int32_t>(text.size()));
}

// A version-1 image whose every field differs from its default.
Bytes CustomImage(std::u16string_view include_text, std::u16string_view exclude_text,
                  std::uint8_t auto_check = 0) {
    Bytes b = {0x73, 0x78, 0x03, 0x01};
    // In file order: the size at offset 4, the two colours at 8 and 12, and so on to ShowDuration
    // at 52. Thirteen values of 4 bytes end at offset 56, where the flag byte follows.
    for (std::uint32_t v : {25u, 0x11223344u, 0x55667788u, 0x10C00000u, 0x100u, 0x20000000u,
                            0x80u, 0xFF102030u, 7u, 1u, 12u, 1000u, 0u}) {
        PutU32(b, v);
    }
    b.push_back(auto_check);
    PutText(b, include_text);
    PutText(b, exclude_text);
    return b;
}

// The version-1 prefix of the image is byte for byte what version 1 wrote;
// only the version byte says 2, and the new fields follow.
TEST(SettingsFile, DefaultsEncodeToTheKnown114ByteImage) {
    Bytes expected = {0x73, 0x78, 0x03, 0x02, 18, 0, 0,  0, 0, 0, 0,    0x4B, 0, 0,    0,    0x80, 0,    0, 0x40,
                      0x10, 0,    0,    0,    0,  0, 0,  0, 0, 0, 0,    0,    0, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0,
                      0,    0,    2,    0,    0,  0, 40, 0, 0, 0, 0x2C, 0x01, 0, 0,    0x2C, 0x01, 0,    0, 1};
    PutText(expected, u"DV2ControlHost\r\n");
    PutText(expected, u"");
    PutU32(expected, 0);    // ShadowOffsetX
    PutU32(expected, 0);    // ShadowOffsetY
    expected.push_back(0);  // PauseFullScreen
    PutText(expected, u"");
    PutText(expected, u"");
    const Bytes image = EncodeSettings(Defaults());
    EXPECT_EQ(image.size(), 114u);
    EXPECT_EQ(image, expected);
}

TEST(SettingsFile, CustomImageRoundTripsEveryField) {
    const Bytes image = CustomImage(u"Notepad\r\nEdit\r\n", u"Shell_TrayWnd\r\n", 1);
    const auto s = Decoded(image);
    EXPECT_EQ(s.ShadowSize, 25);
    EXPECT_EQ(s.ShadowColor, 0x11223344u);
    EXPECT_EQ(s.ShadowColorF, 0x55667788u);
    EXPECT_EQ(s.IncludeWStyle, 0x10C00000u);
    EXPECT_EQ(s.IncludeWStyleEx, 0x100u);
    EXPECT_EQ(s.ExcludeWStyle, 0x20000000u);
    EXPECT_EQ(s.ExcludeWStyleEx, 0x80u);
    EXPECT_EQ(s.SampleBackColor, 0xFF102030u);
    EXPECT_EQ(s.InnerShift, 7);
    EXPECT_EQ(s.ShadowMode, 1);
    EXPECT_EQ(s.Sigmoid, 12);
    EXPECT_EQ(s.ShowDelay, 1000);
    EXPECT_EQ(s.ShowDuration, 0);
    EXPECT_TRUE(s.AutoCheck);
    EXPECT_EQ(s.IncludeClassNames.Text(), u"Edit\r\nNotepad\r\n");
    EXPECT_EQ(s.ExcludeClassNames.Text(), u"Shell_TrayWnd\r\n");
    // Written back sorted, the image decodes to the same settings.
    EXPECT_EQ(Decoded(EncodeSettings(s)), s);
}

TEST(SettingsFile, ValuesAreTakenWithoutRangeChecks) {
    Bytes b = {0x73, 0x78, 0x03, 0x01};
    PutU32(b, 0xFFFFFFF6u);  // ShadowSize -10
    const auto s = Decoded(b);
    EXPECT_EQ(s.ShadowSize, -10);
}

TEST(SettingsFile, VersionZeroSuppliesOnlySizeAndColours) {
    Bytes b = {0x73, 0x78, 0x03, 0x00};
    PutU32(b, 30);
    PutU32(b, 0x20FF0000u);
    PutU32(b, 0x400000FFu);
    // Anything after the three fields is not looked at in a version-0 file.
    PutU32(b, 0);
    // The extra word sits where version 1 keeps IncludeWStyle; taking it would replace the default
    // 0x10400000 with 0.
    const auto s = Decoded(b);
    auto expected = Defaults();
    expected.ShadowSize = 30;
    expected.ShadowColor = 0x20FF0000u;
    expected.ShadowColorF = 0x400000FFu;
    EXPECT_EQ(s, expected);
    EXPECT_TRUE(s.IncludeClassNames.Contains(u"DV2ControlHost"));
}

struct IgnoredCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes.
    friend void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }
    Bytes image;
};

class SettingsFileIgnored : public testing::TestWithParam<IgnoredCase> {};

TEST_P(SettingsFileIgnored, LeavesDefaults) { EXPECT_EQ(Decoded(GetParam().image), Defaults()); }

// Replaces only the first bytes. The body stays well formed and differs from the defaults, so an
// image accepted despite its header fails the test. The header must not be longer than the image.
Bytes WithHeader(Bytes header) {
    Bytes b = CustomImage(u"A\r\n", u"B\r\n");
    std::copy(header.begin(), header.end(), b.begin());
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFileIgnored,
    testing::Values(IgnoredCase{"Empty", {}},
                    IgnoredCase{"OneSignatureByte", {0x73}},
                    IgnoredCase{"HeaderOnly", {0x73, 0x78, 0x03, 0x01}},
                    IgnoredCase{"ThirdByteNot3", WithHeader({0x73, 0x78, 0x04, 0x01})},
                    IgnoredCase{"WrongLetters", WithHeader({0x53, 0x58, 0x03, 0x01})},
                    IgnoredCase{"TextFile", {'[', 's', 'e', 't', ']', '\r', '\n'}},
                    IgnoredCase{"CutInsideShadowSize", {0x73, 0x78, 0x03, 0x01, 0x20, 0x00}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, VersionAboveTwoIsReadAsVersionTwo) {
    Bytes b = CustomImage(u"A\r\n", u"");
    PutU32(b, static_cast<std::uint32_t>(-4));
    PutU32(b, 6);
    b.push_back(1);
    PutText(b, u"game.exe\r\n");
    PutText(b, u"tool.exe\r\n");
    b[3] = 0xFE;
    const auto s = Decoded(b);
    EXPECT_EQ(s.ShadowMode, 1);
    EXPECT_EQ(s.ShadowOffsetX, -4);
    EXPECT_EQ(s.ShadowOffsetY, 6);
    EXPECT_TRUE(s.PauseFullScreen);
    EXPECT_EQ(s.ExcludePrograms.Text(), u"game.exe\r\n");
    EXPECT_EQ(s.IncludePrograms.Text(), u"tool.exe\r\n");
}

TEST(SettingsFile, TruncatedImagesKeepDefaultsForMissingFields) {
    const Bytes full = CustomImage(u"Notepad\r\n", u"Edit\r\n");
    const auto complete = Decoded(full);
    const auto defaults = Defaults();
    // Cut the file at every length: each field is either wholly taken or left
    // at its default, never mixed from both.
    for (size_t len = 0; len <= full.size(); ++len) {
        SCOPED_TRACE(len);
        const auto s = Decoded(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len)));
        // `end` is the offset just past the field. ShadowColor occupies bytes 8 to 11, so a file
        // of 12 bytes supplies it and one of 11 does not.
        auto field = [&](auto member, size_t end) {
            EXPECT_EQ(s.*member, len >= end ? complete.*member : defaults.*member);
        };
        field(&ShadowSettings::ShadowSize, 8);
        field(&ShadowSettings::ShadowColor, 12);
        field(&ShadowSettings::ShadowColorF, 16);
        field(&ShadowSettings::IncludeWStyle, 20);
        field(&ShadowSettings::SampleBackColor, 36);
        field(&ShadowSettings::ShowDuration, 56);
        field(&ShadowSettings::AutoCheck, 57);
        if (len < 61) {
            EXPECT_EQ(s.IncludeClassNames, defaults.IncludeClassNames);
        }
        // Nothing is asserted for 61 to 78 bytes: there the list is partly present and takes the
        // text that has arrived.
        if (len >= 61 + 2 * 9) {
            EXPECT_EQ(s.IncludeClassNames, complete.IncludeClassNames);
        }
        // 61 + 18 + 4 = 83: the second list stays at its default until its own count is complete.
        if (len < 61 + 2 * 9 + 4) {
            EXPECT_EQ(s.ExcludeClassNames, defaults.ExcludeClassNames);
        }
    }
    EXPECT_EQ(Decoded(full), complete);
}

TEST(SettingsFile, CutListTextTakesTheCodeUnitsThatArePresent) {
    Bytes b = CustomImage(u"", u"");
    b.resize(57);  // through AutoCheck
    PutText(b, u"Notepad\r\nEd", 40);  // claims 40 code units, holds 11
    b.push_back(0x41);                  // a stray odd byte
    const auto s = Decoded(b);
    // The half code unit is dropped, and the unfinished line "Ed" still counts as a name.
    EXPECT_EQ(s.IncludeClassNames.Text(), u"Ed\r\nNotepad\r\n");
    EXPECT_EQ(s.ExcludeClassNames.Count(), 0u);
    EXPECT_EQ(s.ShowDelay, 1000);
}

TEST(SettingsFile, NegativeListCountKeepsThatListAndReadsOn) {
    Bytes b = CustomImage(u"", u"");
    b.resize(57);
    // The count uses up its 4 bytes but no text follows it, so the next list starts right behind
    // it.
    PutText(b, u"", -5);
    PutText(b, u"Edit\r\n");
    const auto s = Decoded(b);
    EXPECT_EQ(s.IncludeClassNames, Defaults().IncludeClassNames);
    EXPECT_EQ(s.ExcludeClassNames.Text(), u"Edit\r\n");
}

TEST(SettingsFile, HugeListCountDoesNotOverread) {
    Bytes b = CustomImage(u"", u"");
    b.resize(57);
    // Twice this count does not fit a signed 32-bit byte length. One code unit is present, and it
    // alone is taken.
    PutText(b, u"X", 0x7FFFFFFF);
    EXPECT_EQ(Decoded(b).IncludeClassNames.Text(), u"X\r\n");
}

TEST(SettingsFile, ListTextsLoadLikeTheListPage) {
    // Case duplicates collapse; a missing final CR LF changes nothing.
    EXPECT_EQ(Decoded(CustomImage(u"Notepad\r\nNOTEPAD\r\n", u"")).IncludeClassNames.Count(), 1u);
    EXPECT_EQ(Decoded(CustomImage(u"B\r\nA", u"C")), Decoded(CustomImage(u"A\r\nB\r\n", u"C\r\n")));
}

TEST(SettingsFile, AutoCheckIsOnForAnyNonZeroByteAndWrittenAsOne) {
    auto s = Decoded(CustomImage(u"", u"", 2));
    EXPECT_TRUE(s.AutoCheck);
    EXPECT_EQ(EncodeSettings(s)[56], 1);
    s = Decoded(CustomImage(u"", u"", 0));
    EXPECT_FALSE(s.AutoCheck);
    EXPECT_EQ(EncodeSettings(s)[56], 0);
}

// Settings whose every version-2 field differs from its default.
ShadowSettings CustomVersionTwo() {
    auto s = Decoded(CustomImage(u"Notepad\r\nEdit\r\n", u"Shell_TrayWnd\r\n", 1));
    s.ShadowOffsetX = -7;
    s.ShadowOffsetY = 12;
    s.PauseFullScreen = true;
    s.ExcludePrograms.SetText(u"game.exe\r\nPlayer.EXE\r\n");
    s.IncludePrograms.SetText(u"tool.exe\r\n");
    return s;
}

// How a version-1 program reads a file, kept here as it was written then
// (its field layout, on raw offsets): the version-2 image must hand it every
// field it knows, unchanged, and nothing it would misread.
struct VersionOneFields {
    std::uint32_t Words[13] = {};  // ShadowSize .. ShowDuration
    std::uint8_t AutoCheck = 0;
    std::u16string IncludeText;
    std::u16string ExcludeText;
};

std::uint32_t U32At(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::u16string TextAt(const Bytes& b, std::size_t& at) {
    const std::uint32_t count = U32At(b, at);
    std::u16string text;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t unit = at + 4 + 2 * i;
        text.push_back(static_cast<char16_t>(b[unit] | b[unit + 1] << 8));
    }
    at += 4 + 2 * count;
    return text;
}

VersionOneFields ReadAsVersionOne(const Bytes& b) {
    VersionOneFields f;
    EXPECT_GE(b[3], 1);  // a version-1 reader reads every field from version 1 on
    for (std::size_t i = 0; i < 13; ++i) {
        f.Words[i] = U32At(b, 4 + 4 * i);
    }
    f.AutoCheck = b[56];
    std::size_t at = 57;
    f.IncludeText = TextAt(b, at);
    f.ExcludeText = TextAt(b, at);
    return f;
}

TEST(SettingsFile, VersionOneReaderFindsEveryOldFieldInAVersionTwoFile) {
    const auto s = CustomVersionTwo();
    const Bytes image = EncodeSettings(s);
    ASSERT_EQ(image[3], 2);
    const VersionOneFields f = ReadAsVersionOne(image);
    const std::uint32_t expected[13] = {25u,         0x11223344u, 0x55667788u, 0x10C00000u, 0x100u, 0x20000000u, 0x80u,
                                        0xFF102030u, 7u,          1u,          12u,         1000u,  0u};
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(f.Words[i], expected[i]) << "field " << i;
    }
    EXPECT_EQ(f.AutoCheck, 1);
    EXPECT_EQ(f.IncludeText, u"Edit\r\nNotepad\r\n");
    EXPECT_EQ(f.ExcludeText, u"Shell_TrayWnd\r\n");
    // Byte for byte the version-1 image of the same settings, before the new tail.
    const Bytes version_one = CustomImage(u"Edit\r\nNotepad\r\n", u"Shell_TrayWnd\r\n", 1);
    ASSERT_LT(version_one.size(), image.size());
    EXPECT_TRUE(std::equal(version_one.begin() + 4, version_one.end(), image.begin() + 4));
}

TEST(SettingsFile, VersionTwoRoundTripsEveryField) {
    const auto s = CustomVersionTwo();
    const Bytes image = EncodeSettings(s);
    EXPECT_EQ(image.size(), 82u + 2 * (15 + 15 + 22 + 10));
    const auto back = Decoded(image);
    EXPECT_EQ(back.ShadowOffsetX, -7);
    EXPECT_EQ(back.ShadowOffsetY, 12);
    EXPECT_TRUE(back.PauseFullScreen);
    EXPECT_EQ(back.ExcludePrograms.Text(), u"game.exe\r\nPlayer.EXE\r\n");
    EXPECT_EQ(back.IncludePrograms.Text(), u"tool.exe\r\n");
    EXPECT_EQ(back, s);
}

// Older files, and a version-1 file with bytes after its end (another
// program's, or damage), leave every new field at its default.
TEST(SettingsFile, OlderVersionsKeepTheNewFieldsAtTheirDefaults) {
    const Bytes v2_tail = [] {
        Bytes tail;
        PutU32(tail, 9);
        PutU32(tail, 9);
        tail.push_back(1);
        PutText(tail, u"game.exe\r\n");
        PutText(tail, u"tool.exe\r\n");
        return tail;
    }();
    for (const std::uint8_t version : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(version));
        Bytes b = CustomImage(u"A\r\n", u"B\r\n");
        b[3] = version;
        b.insert(b.end(), v2_tail.begin(), v2_tail.end());
        auto s = Defaults();
        // Values that are not the defaults show a field that a load touched.
        s.ShadowOffsetX = 3;
        s.ShadowOffsetY = -3;
        s.PauseFullScreen = true;
        s.ExcludePrograms.SetText(u"kept.exe");
        DecodeSettings(b, s);
        EXPECT_EQ(s.ShadowOffsetX, 3);
        EXPECT_EQ(s.ShadowOffsetY, -3);
        EXPECT_TRUE(s.PauseFullScreen);
        EXPECT_EQ(s.ExcludePrograms.Text(), u"kept.exe\r\n");
        EXPECT_EQ(s.IncludePrograms.Count(), 0u);
    }
    const auto fresh = Decoded(CustomImage(u"A\r\n", u"B\r\n"));
    EXPECT_EQ(fresh.ShadowOffsetX, 0);
    EXPECT_EQ(fresh.ShadowOffsetY, 0);
    EXPECT_FALSE(fresh.PauseFullScreen);
    EXPECT_EQ(fresh.ExcludePrograms.Count() + fresh.IncludePrograms.Count(), 0u);
}

struct OffsetCase {
    const char* name;
    friend void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }
    std::int32_t stored;
    std::int32_t loaded;
};

class SettingsFileOffset : public testing::TestWithParam<OffsetCase> {};

// A hostile or hand-edited file: offsets beyond the page's range are clamped
// to its ends on loading, both axes alike.
TEST_P(SettingsFileOffset, IsClampedOnLoading) {
    auto image = EncodeSettings(Defaults());
    const std::size_t x_at = 97;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        for (int i = 0; i < 4; ++i) {
            image[x_at + 4 * axis + i] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(GetParam().stored) >> (8 * i));
        }
    }
    const auto s = Decoded(image);
    EXPECT_EQ(s.ShadowOffsetX, GetParam().loaded);
    EXPECT_EQ(s.ShadowOffsetY, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFileOffset,
                         testing::Values(OffsetCase{"Zero", 0, 0}, OffsetCase{"SmallNegative", -3, -3},
                                         OffsetCase{"LowEnd", -20, -20}, OffsetCase{"HighEnd", 20, 20},
                                         OffsetCase{"JustBelow", -21, -20}, OffsetCase{"JustAbove", 21, 20},
                                         OffsetCase{"Lowest", INT32_MIN, -20}, OffsetCase{"Highest", INT32_MAX, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, TruncatedVersionTwoTailKeepsDefaultsForMissingFields) {
    const Bytes full = EncodeSettings(CustomVersionTwo());
    const auto complete = Decoded(full);
    const auto defaults = Defaults();
    const std::size_t tail = full.size() - (4 + 4 + 1 + 4 + 2 * 22 + 4 + 2 * 10);
    for (size_t len = tail; len <= full.size(); ++len) {
        SCOPED_TRACE(len);
        const auto s = Decoded(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len)));
        auto field = [&](auto member, size_t end) {
            EXPECT_EQ(s.*member, len >= end ? complete.*member : defaults.*member);
        };
        EXPECT_EQ(s.ExcludeClassNames, complete.ExcludeClassNames);
        field(&ShadowSettings::ShadowOffsetX, tail + 4);
        field(&ShadowSettings::ShadowOffsetY, tail + 8);
        field(&ShadowSettings::PauseFullScreen, tail + 9);
        if (len < tail + 13) {
            EXPECT_EQ(s.ExcludePrograms, defaults.ExcludePrograms);
        }
        if (len < tail + 13 + 2 * 22 + 4) {
            EXPECT_EQ(s.IncludePrograms, defaults.IncludePrograms);
        }
    }
    EXPECT_EQ(Decoded(full), complete);
}

TEST(StreamString, RoundTripsAnyCodeUnits) {
    // A lone surrogate and an embedded zero must survive: the text is stored as counted code
    // units, neither converted nor ended by a terminator.
    const std::u16string text = {u'a', 0xD800, u'\0', 0xFFFF, u'の'};
    ByteWriter w;
    WriteStreamString(w, text);
    ASSERT_EQ(w.Bytes().size(), 4 + 2 * text.size());
    ByteReader r(w.Bytes());
    // The old content has to be replaced, not appended to.
    std::u16string back = u"untouched";
    ASSERT_TRUE(ReadStreamString(r, back));
    EXPECT_EQ(back, text);
    EXPECT_EQ(r.Remaining(), 0u);
    // A missing count leaves the text as it was.
    ByteReader empty({});
    EXPECT_FALSE(ReadStreamString(empty, back));
    EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace core
