#include "core/text_fold.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwctype>
#include <string>

#include <locale.h>
#include <wctype.h>

namespace core {
namespace {

struct FoldCase {
    const char* name;
    friend void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }
    std::u16string text;
    std::u16string folded;
};

class FoldCaseBasicTest : public testing::TestWithParam<FoldCase> {};

TEST_P(FoldCaseBasicTest, CapitalsBecomeSmallLettersAndNothingElseChanges) {
    // The output string starts out filled, so the test fails if the fold appends to old content or
    // leaves it standing when the input is empty.
    std::u16string folded = u"left over from before";
    FoldCaseBasic(GetParam().text, folded);
    EXPECT_EQ(folded, GetParam().folded);
}

// A capital sigma becomes the ordinary small one even at the end of a word, and a final sigma
// stays final, so the folded forms of a Greek word in capitals and in small letters can differ in
// that letter.
INSTANTIATE_TEST_SUITE_P(
    Table, FoldCaseBasicTest,
    testing::Values(FoldCase{"Empty", u"", u""}, FoldCase{"Ascii", u"Hello World_1 @[`{", u"hello world_1 @[`{"},
                    // The multiplication sign sits among the capitals; sharp s has no capital.
                    FoldCase{"Latin1", u"ÀÉÖ×ØÞßÿ", u"àéö×øþßÿ"},
                    FoldCase{"LatinExtendedA", u"ĀĲĹĽŁŊŒŸŹŽ", u"āĳĺľłŋœÿźž"},
                    FoldCase{"DotlessAndDottedI", u"İıſĸŉ", u"iıſĸŉ"},
                    FoldCase{"Greek", u"ΑΡΧΕΊΑ Ελλάδα ΣΟΦΌΣ", u"αρχεία ελλάδα σοφόσ"},
                    FoldCase{"GreekFinalSigmaStays", u"οδος", u"οδος"},
                    FoldCase{"Cyrillic", u"НОВОСТИ Ёж ЇЖАК ЉЏ", u"новости ёж їжак љџ"},
                    FoldCase{"CyrillicPairs", u"ѠҊӀӁӐԀԮ", u"ѡҋӏӂӑԁԯ"},
                    FoldCase{"FullWidthLatin", u"ＷｉｎＬｉｓｔｅｒ", u"ｗｉｎｌｉｓｔｅｒ"},
                    FoldCase{"JapaneseHasNoCase", u"無題 - メモ帳 ｱｲｳ", u"無題 - メモ帳 ｱｲｳ"},
                    // A capital outside the basic plane is left whole: half a pair is never touched.
                    FoldCase{"SurrogatePairStays", u"\U0001D400\U00010400", u"\U0001D400\U00010400"}),
    [](const auto& info) { return std::string(info.param.name); });

// The C library's lower-casing (Unicode's simple mapping) as the reference for
// every code unit of the blocks that the fold claims to cover.
TEST(FoldCharBasic, AgreesWithTheSimpleLowerCaseMappingOverTheCoveredBlocks) {
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    ASSERT_NE(utf8, static_cast<locale_t>(0)) << "no C.UTF-8 locale to compare with";
    const struct {
        char32_t first;
        char32_t last;
    } blocks[] = {{0x0000, 0x017F}, {0x0370, 0x03FF}, {0x0400, 0x052F}, {0xFF00, 0xFFEF}};
    int differences = 0;
    for (const auto& block : blocks) {
        for (char32_t c = block.first; c <= block.last; ++c) {
            const auto expected = static_cast<char16_t>(::towlower_l(static_cast<wint_t>(c), utf8));
            const char16_t folded = FoldCharBasic(static_cast<char16_t>(c));
            if (folded != expected && ++differences <= 10) {
                ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << " folds to U+"
                              << static_cast<unsigned>(folded) << ", lower case is U+"
                              << static_cast<unsigned>(expected);
            }
        }
    }
    EXPECT_EQ(differences, 0);
    ::freelocale(utf8);
}

TEST(FoldCharBasic, FoldingTwiceChangesNothingMore) {
    // The counter is wider than a code unit on purpose of the bound: a char16_t would wrap from
    // 0xFFFF to 0 and the loop would never end. The range includes lone surrogate halves.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const char16_t once = FoldCharBasic(static_cast<char16_t>(c));
        ASSERT_EQ(FoldCharBasic(once), once) << std::hex << "U+" << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace core
