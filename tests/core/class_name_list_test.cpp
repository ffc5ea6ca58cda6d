#include "core/class_name_list.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(list.Add(u"NOTEPAD"));
    EXPECT_TRUE(list.Add(u"Button"));
    EXPECT_EQ(Entries(list),
              (std::vector<std::u16string>{u"#32770", u"Button", u"cabinetwclass", u"Notepad"}));
    EXPECT_TRUE(list.Contains(u"notepad"));
    EXPECT_TRUE(list.Contains(u"CabinetWClass"));
    EXPECT_FALSE(list.Contains(u"Note"));
    EXPECT_FALSE(list.Contains(u""));
}

TEST(ClassNameList, UsesTheInjectedComparison) {
    // A comparison that orders by length first: the list must follow it.
    ClassNameList list([](std::u16string_view a, std::u16string_view b) noexcept {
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
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
    std::u16string text;
    std::vector<std::u16string> entries;
};

class ClassNameListText : public testing::TestWithParam<TextCase> {};

TEST_P(ClassNameListText, SplitsLines) {
    ClassNameList list(CompareTextOrdinalIgnoreCase);
    list.Add(u"Old");
    list.SetText(GetParam().text);
    EXPECT_EQ(Entries(list), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClassNameListText,
    testing::Values(TextCase{"Empty", u"", {}},
                    TextCase{"OneWithCrLf", u"Foo\r\n", {u"Foo"}},
                    TextCase{"OneWithoutFinalBreak", u"Foo", {u"Foo"}},
                    TextCase{"CrOnly", u"b\ra\r", {u"a", u"b"}},
                    TextCase{"LfOnly", u"b\na", {u"a", u"b"}},
                    TextCase{"EmptyLineIsAnEntry", u"a\r\n\r\nb\r\n", {u"", u"a", u"b"}},
                    TextCase{"LoneBreak", u"\r\n", {u""}},
                    TextCase{"LfCrIsTwoBreaks", u"a\n\rb", {u"", u"a", u"b"}},
                    TextCase{"CaseDuplicates", u"Edit\r\nEDIT\r\nedit\r\n", {u"Edit"}},
                    TextCase{"Japanese", u"ウィンドウ\r\nＡ\r\n", {u"ウィンドウ", u"Ａ"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassNameList, TextEndsEveryEntryWithCrLf) {
    ClassNameList list(CompareTextOrdinalIgnoreCase);
    EXPECT_EQ(list.Text(), u"");
    list.SetText(u"b\na");
    EXPECT_EQ(list.Text(), u"a\r\nb\r\n");
}

}  // namespace
}  // namespace core
