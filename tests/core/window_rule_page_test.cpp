#include "core/window_rule_page.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace core {
namespace {

// One user edit of a mask field: the characters [at, at + removed) of the
// field are replaced by inserted, and the caret ends after the insertion, as
// typing, deleting or pasting leaves it.
struct HexEditCase {
    const char* name;
    friend void PrintTo(const HexEditCase& c, std::ostream* os) { *os << c.name; }
    std::u16string before;
    // Must not lie past the end of before, or replace throws; a removed count that runs past the
    // end is cut short.
    std::size_t at;
    std::size_t removed;
    std::u16string inserted;
    std::uint32_t value;
    std::u16string shown;
    // Position in shown, not in the edited text. It keeps its number even when a character
    // vanishes or zeros are put in front, but goes no further than 8, the length of the field.
    std::size_t caret;
};

class HexFieldTyping : public testing::TestWithParam<HexEditCase> {};

TEST_P(HexFieldTyping, ShowsTheParsedMaskAndKeepsTheCaret) {
    const HexEditCase& c = GetParam();
    std::u16string text = c.before;
    text.replace(c.at, c.removed, c.inserted);
    // The caret passed in is the one of the raw text, before foreign characters are dropped and
    // the length is brought back to eight.
    const HexFieldEdit edit = ReformatHexField(text, c.at + c.inserted.size());
    EXPECT_EQ(edit.Value, c.value);
    EXPECT_EQ(edit.Text, c.shown);
    EXPECT_EQ(edit.Caret, c.caret);
}

// Characters that are not hex digits go first, then the first eight digits stay, or zeros fill up
// the front. So a pasted 0x10400000 loses its x, leaves the nine digits 010400000 and is cut to
// 01040000; its caret comes down from 10 to 8.
INSTANTIATE_TEST_SUITE_P(
    Table, HexFieldTyping,
    testing::Values(
        HexEditCase{"ClearedCompletely", u"10400000", 0, 8, u"", 0, u"00000000", 0},
        // A zero comes in front, the remaining digits move one place right.
        HexEditCase{"LastDigitDeleted", u"FFFFFFFF", 7, 1, u"", 0x0FFFFFFF, u"0FFFFFFF", 7},
        HexEditCase{"MiddleDigitDeleted", u"12345678", 3, 1, u"", 0x01235678, u"01235678", 3},
        HexEditCase{"NinthDigitAtTheEndDropped", u"FFFFFFFF", 8, 0, u"1", 0xFFFFFFFF, u"FFFFFFFF",
                    8},
        HexEditCase{"DigitAtTheFrontPushesTheLastOut", u"FFFFFFFF", 0, 0, u"1", 0x1FFFFFFF,
                    u"1FFFFFFF", 1},
        HexEditCase{"LetterGVanishes", u"10400000", 3, 0, u"g", 0x10400000, u"10400000", 4},
        HexEditCase{"SpaceVanishes", u"10400000", 8, 0, u" ", 0x10400000, u"10400000", 8},
        HexEditCase{"FullWidthDigitVanishes", u"10400000", 2, 0, u"１", 0x10400000, u"10400000", 3},
        HexEditCase{"LowerCasePastedOverAll", u"10400000", 0, 8, u"ff", 0xFF, u"000000FF", 2},
        HexEditCase{"CPrefixPastedOverAll", u"00000000", 0, 8, u"0x10400000", 0x01040000,
                    u"01040000", 8},
        HexEditCase{"DigitOverwrittenBySelection", u"10400000", 1, 1, u"8", 0x18400000, u"18400000",
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClassNameCase {
    const char* name;
    friend void PrintTo(const ClassNameCase& c, std::ostream* os) { *os << c.name; }
    std::u16string field;
    std::u16string text;
};

class ClassNameField : public testing::TestWithParam<ClassNameCase> {};

TEST_P(ClassNameField, SortedCaseDuplicatesDroppedEveryLineEnded) {
    EXPECT_EQ(SortedClassNameText(GetParam().field, CompareTextOrdinalIgnoreCase), GetParam().text);
}

// An empty field stays empty, while a lone line break counts as one empty line and survives. Empty
// lines are duplicates of each other like any other name, so y, two empty lines, x and another
// empty line come out as one empty line, x and y.
INSTANTIATE_TEST_SUITE_P(
    Table, ClassNameField,
    testing::Values(
        // The lower-case a goes because A came first; the empty line sorts first.
        ClassNameCase{"MixedWithEmptyLine", u"b\r\nA\r\na\r\n\r\nc", u"\r\nA\r\nb\r\nc\r\n"},
        ClassNameCase{"EmptyField", u"", u""}, ClassNameCase{"OnlyALineBreak", u"\r\n", u"\r\n"},
        ClassNameCase{"ManyEmptyLinesMakeOne", u"y\r\n\r\n\r\nx\r\n\r\n", u"\r\nx\r\ny\r\n"},
        ClassNameCase{"FirstSpellingStays", u"EDIT\r\nEdit\r\nedit", u"EDIT\r\n"},
        ClassNameCase{"AlreadyInShape", u"#32770\r\nNotepad\r\n", u"#32770\r\nNotepad\r\n"},
        ClassNameCase{"LoneLineFeeds", u"b\na\n", u"a\r\nb\r\n"},
        ClassNameCase{"SpacesBelongToTheName", u" a\r\na", u" a\r\na\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassNameField, SortsWithTheInjectedComparison) {
    // The reverse of the portable order: the result must follow it.
    const TextCompare reversed = [](std::u16string_view a, std::u16string_view b) noexcept {
        // Swapping the arguments turns the order round but leaves equal names equal, so B is still
        // dropped as a duplicate of the earlier b.
        return CompareTextOrdinalIgnoreCase(b, a);
    };
    EXPECT_EQ(SortedClassNameText(u"a\r\nC\r\nb\r\nB", reversed), u"C\r\nb\r\na\r\n");
}

struct PickedClassCase {
    const char* name;
    friend void PrintTo(const PickedClassCase& c, std::ostream* os) { *os << c.name; }
    std::u16string field;
    std::u16string picked;
    std::optional<std::u16string> after;  // none: the field stays as it is
};

class PickedClass : public testing::TestWithParam<PickedClassCase> {};

// A class picked with the finder lands on a line of its own at the end, once.
TEST_P(PickedClass, IsAddedOnceOnALineOfItsOwn) {
    // Unlike the sorting above, this keeps the order of the lines and puts no line break after the
    // last one.
    EXPECT_EQ(AddClassNameLine(GetParam().field, GetParam().picked, CompareTextOrdinalIgnoreCase), GetParam().after);
}

// A line break goes in front of the new name only where the text lacks one: b and A without a
// final break get one, b with a break does not. A name already on a line, in whatever case, or an
// empty pick gives no new text at all.
INSTANTIATE_TEST_SUITE_P(
    Table, PickedClass,
    testing::Values(PickedClassCase{"IntoAnEmptyField", u"", u"Notepad", u"Notepad"},
                    PickedClassCase{"AfterTheLastLine", u"b\r\nA", u"Notepad", u"b\r\nA\r\nNotepad"},
                    PickedClassCase{"AfterAFinalLineBreak", u"b\r\n", u"Notepad", u"b\r\nNotepad"},
                    PickedClassCase{"AlreadyThere", u"Edit\r\nNotepad\r\n", u"Notepad", std::nullopt},
                    PickedClassCase{"AlreadyThereInAnotherCase", u"NOTEPAD", u"Notepad", std::nullopt},
                    PickedClassCase{"ALongerNameIsAnother", u"Notepad2", u"Notepad", u"Notepad2\r\nNotepad"},
                    PickedClassCase{"NoClassAtAll", u"Edit", u"", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Each rule page reads and writes its own rule and nothing else.
class RuleValues : public testing::TestWithParam<WindowRule> {};

TEST_P(RuleValues, ApplyWritesTheRuleAndLoadingShowsItBack) {
    const WindowRule rule = GetParam();
    ShadowSettings settings(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(settings);
    ShadowSettings expected = settings;

    ApplyRuleValues({0x12345678, 0x9ABCDEF0, u"b\r\nA\r\na", u"Game.exe\r\ngame.EXE\r\nan.exe"}, rule, settings);

    auto [style, ex_style, names, programs] = rule == WindowRule::Include
                                                  ? std::tie(expected.IncludeWStyle, expected.IncludeWStyleEx,
                                                             expected.IncludeClassNames, expected.IncludePrograms)
                                                  : std::tie(expected.ExcludeWStyle, expected.ExcludeWStyleEx,
                                                             expected.ExcludeClassNames, expected.ExcludePrograms);
    style = 0x12345678;
    ex_style = 0x9ABCDEF0;
    names.SetText(u"A\r\nb");
    programs.SetText(u"an.exe\r\nGame.exe");
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(RuleValuesFromSettings(settings, rule),
              (WindowRuleValues{0x12345678, 0x9ABCDEF0, u"A\r\nb\r\n", u"an.exe\r\nGame.exe\r\n"}));
}

TEST_P(RuleValues, ResetRestoresWhatAFreshStartLoads) {
    const WindowRule rule = GetParam();
    ShadowSettings fresh(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(fresh);
    const WindowRuleValues reset = DefaultRuleValues(rule);
    const WindowRuleValues loaded = RuleValuesFromSettings(fresh, rule);
    EXPECT_EQ(reset.WStyle, loaded.WStyle);
    EXPECT_EQ(reset.WStyleEx, loaded.WStyleEx);
    // The page shows the bare name after a reset, every line ended after loading.
    EXPECT_EQ(SortedClassNameText(reset.ClassNames, CompareTextOrdinalIgnoreCase), loaded.ClassNames);
    EXPECT_EQ(reset.Programs, loaded.Programs);
}

INSTANTIATE_TEST_SUITE_P(BothRules, RuleValues, testing::Values(WindowRule::Exclude, WindowRule::Include),
                         [](const auto& info) {
                             return std::string(info.param == WindowRule::Include ? "Include" : "Exclude");
                         });

TEST(RuleValues, ResetValuesOfEachRule) {
    EXPECT_EQ(DefaultRuleValues(WindowRule::Include), (WindowRuleValues{0x10400000, 0, u"DV2ControlHost", u""}));
    EXPECT_EQ(DefaultRuleValues(WindowRule::Exclude), (WindowRuleValues{0, 0, u"", u""}));
    // A reset of either page forgets the programs it named.
    ShadowSettings settings(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(settings);
    settings.ExcludePrograms.SetText(u"game.exe");
    settings.IncludePrograms.SetText(u"tool.exe");
    for (const WindowRule rule : {WindowRule::Exclude, WindowRule::Include}) {
        ApplyRuleValues(DefaultRuleValues(rule), rule, settings);
    }
    EXPECT_EQ(settings.ExcludePrograms.Count() + settings.IncludePrograms.Count(), 0u);
}

}  // namespace
}  // namespace core
