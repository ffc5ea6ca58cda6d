#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/check.h"
#include "core/number_text.h"
#include "core/path_text.h"

namespace {

TEST(DecimalText, WritesEveryDigitAndTheSign) {
    EXPECT_EQ(core::DecimalText(0), u"0");
    EXPECT_EQ(core::DecimalText(7), u"7");
    EXPECT_EQ(core::DecimalText(1234567890), u"1234567890");
    EXPECT_EQ(core::DecimalText(-42), u"-42");
    EXPECT_EQ(core::DecimalText(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");

    std::u16string text = u"x=";
    core::AppendDecimal(text, std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(text, u"x=18446744073709551615");
}

struct PathCase {
    std::u16string_view path;
    std::u16string_view folder;
    std::u16string_view name;
    std::u16string_view folder_with_separator;
};

TEST(PathText, SplitsAtTheLastSeparatorOfEitherKind) {
    const PathCase cases[] = {
        {u"C:\\Program Files (x86)\\影 & (1)\\Sombrix.exe", u"C:\\Program Files (x86)\\影 & (1)", u"Sombrix.exe",
         u"C:\\Program Files (x86)\\影 & (1)\\"},
        {u"C:/tools/app.exe", u"C:/tools", u"app.exe", u"C:/tools/"},
        {u"C:\\a/b\\c.txt", u"C:\\a/b", u"c.txt", u"C:\\a/b\\"},
        {u"C:\\folder\\", u"C:\\folder", u"", u"C:\\folder\\"},
        {u"app.exe", u"", u"app.exe", u""},
        {u"", u"", u"", u""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(core::FolderOf(c.path), c.folder);
        EXPECT_EQ(core::FileNameOf(c.path), c.name);
        EXPECT_EQ(core::FolderWithSeparatorOf(c.path), c.folder_with_separator);
    }
}

TEST(PathText, AModulesPathLosesTheLongPathAndNtPrefixes) {
    EXPECT_EQ(core::DosPathOfModule(u"C:\\Sombrix\\Sombrix.exe"), u"C:\\Sombrix\\Sombrix.exe");
    EXPECT_EQ(core::DosPathOfModule(u"\\\\?\\C:\\Sombrix\\Sombrix.exe"), u"C:\\Sombrix\\Sombrix.exe");
    EXPECT_EQ(core::DosPathOfModule(u"\\\\?\\UNC\\server\\share\\Sombrix.exe"), u"\\\\server\\share\\Sombrix.exe");
    EXPECT_EQ(core::DosPathOfModule(u"UNC\\server\\share\\Sombrix.exe"), u"\\\\server\\share\\Sombrix.exe");
    EXPECT_EQ(core::DosPathOfModule(u"\\\\server\\share\\Sombrix.exe"), u"\\\\server\\share\\Sombrix.exe");
}

TEST(SombrixAssert, PassesQuietlyAndStopsTheProgramWithTheExpressionWhenBroken) {
    int index = 1;
    SOMBRIX_ASSERT(index == 1);
    EXPECT_DEATH(SOMBRIX_ASSERT(index == 2), "assertion failed: index == 2");
}

}  // namespace
