/*
 * Checks how ClassNameList keeps its names: sorted and unique under the comparison given to it,
 * filled by Add or by splitting a text into lines, and limited in number. Most tests use
 * CompareTextOrdinalIgnoreCase. Splitting is covered by a table of TextCase rows that run through
 * one parameterized test, and the limit by a text of two million lines.
 */
#include "core/class_name_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace core {
namespace {

std::vector<std::u16string> Entries(const ClassNameList& list) {
    return {list.Items().begin(), list.Items().end()};
}

TEST(ClassNameList, KeepsNamesSortedIgnoringCaseAndDropsCaseDuplicates) {
    ClassNameList list(CompareTextOrdinalIgnoreCase);
    EXPECT_TRUE(list.Add(u"Notepad"));
    EXPECT_TRUE(list.Add(u"#32770"));
    EXPECT_TRUE(list.Add(u"cabinetwclass"));
    // A name that differs in case alone is refused, and the spelling that came first stays in the
    // list, as the expected entries show.
    EXPECT_FALSE(list.Add(u"NOTEPAD"));
    EXPECT_TRUE(list.Add(u"Button"));
    EXPECT_EQ(Entries(list),
              (std::vector<std::u16string>{u"#32770", u"Button", u"cabinetwclass", u"Notepad"}));
    EXPECT_TRUE(list.Contains(u"notepad"));
    EXPECT_TRUE(list.Contains(u"CabinetWClass"));
    // Contains wants the whole name: "Note" is merely the beginning of "Notepad".
    EXPECT_FALSE(list.Contains(u"Note"));
    EXPECT_FALSE(list.Contains(u""));
}

TEST(ClassNameList, UsesTheInjectedComparison) {
    // A comparison that orders by length first: the list must follow it.
    ClassNameList list([](std::u16string_view a, std::u16string_view b) noexcept {
        // Letters are compared for names of equal length alone, so "b" comes before "aa" here.
        if (a.size() != b.size()) {
            return a.size() < b.size() ? -1 : 1;
        }
        return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    });
    list.SetText(u"ccc\r\na\r\nbb\r\n");
    EXPECT_EQ(Entries(list), (std::vector<std::u16string>{u"a", u"bb", u"ccc"}));
}

struct TextCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
    // bytes.
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
    std::u16string text;
    std::vector<std::u16string> entries;
};

class ClassNameListText : public testing::TestWithParam<TextCase> {};

TEST_P(ClassNameListText, SplitsLines) {
    ClassNameList list(CompareTextOrdinalIgnoreCase);
    // No row expects "Old", so the table also shows that SetText replaces the list instead of
    // adding to it.
    list.Add(u"Old");
    list.SetText(GetParam().text);
    EXPECT_EQ(Entries(list), GetParam().entries);
}

// A break ends a line and does not open another, so "Foo\r\n" is one entry, while "\r\n" alone is
// one empty entry. In "a\n\rb" the LF ends "a" and the CR ends an empty line, which sorts first.
// The names become parts of test names and must be unique, without blanks.
INSTANTIATE_TEST_SUITE_P(Table, ClassNameListText,
                         testing::Values(TextCase{"Empty", u"", {}}, TextCase{"OneWithCrLf", u"Foo\r\n", {u"Foo"}},
                                         TextCase{"OneWithoutFinalBreak", u"Foo", {u"Foo"}},
                                         TextCase{"CrOnly", u"b\ra\r", {u"a", u"b"}},
                                         TextCase{"LfOnly", u"b\na", {u"a", u"b"}},
                                         TextCase{"EmptyLineIsAnEntry", u"a\r\n\r\nb\r\n", {u"", u"a", u"b"}},
                                         TextCase{"LoneBreak", u"\r\n", {u""}},
                                         TextCase{"LfCrIsTwoBreaks", u"a\n\rb", {u"", u"a", u"b"}},
                                         TextCase{"CaseDuplicates", u"Edit\r\nEDIT\r\nedit\r\n", {u"Edit"}},
                                         TextCase{"Japanese", u"ウィンドウ\r\nＡ\r\n", {u"ウィンドウ", u"Ａ"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A hostile settings file: millions of names, in falling order and repeated.
// Only the first kMaxNames lines count, and they come out sorted and unique.
TEST(ClassNameList, AHugeListIsCutAtTheCapAndStillSortedWithoutRepeats) {
    std::u16string text;
    constexpr int kLines = 2'000'000;
    for (int i = kLines; i > 0; --i) {
        const std::string digits = std::to_string(i % 100000);  // each name 20 times
        text += u"w" + std::u16string(digits.begin(), digits.end()) + u"\r\n";
    }
    ClassNameList list(CompareTextOrdinalIgnoreCase);
    list.SetText(text);
    EXPECT_LE(list.Count(), ClassNameList::kMaxNames);
    // The first 65536 lines hold 65536 distinct names (one run of 100000 falling ones).
    EXPECT_EQ(list.Count(), ClassNameList::kMaxNames);
    EXPECT_TRUE(std::is_sorted(list.Items().begin(), list.Items().end(),
                               [](const auto& a, const auto& b) { return CompareTextOrdinalIgnoreCase(a, b) < 0; }));
    EXPECT_TRUE(list.Contains(u"w0"));       // the first line
    EXPECT_FALSE(list.Contains(u"w34464"));  // first met on line 65537
    // "more" is not in the list yet, so it is the limit that refuses it and not a repeat.
    EXPECT_FALSE(list.Add(u"more")) << "a full list takes no more";
}

TEST(ClassNameList, TextEndsEveryEntryWithCrLf) {
    ClassNameList list(CompareTextOrdinalIgnoreCase);
    // An empty list gives no text at all; a single CR LF would be read back as one empty entry.
    EXPECT_EQ(list.Text(), u"");
    list.SetText(u"b\na");
    EXPECT_EQ(list.Text(), u"a\r\nb\r\n");
}

}  // namespace
}  // namespace core
