/*
 * Drives real edit and memo windows on a test page and checks two things together: the text a
 * control ends up with and how often its OnChange ran. Input comes either from code through
 * SetText or as typed characters through TypeText, and the two follow different rules: SetText
 * reports only a real difference, while typing reports each accepted character. Most tests attach
 * a recorder just before the input, after the control is created and set up, so nothing from the
 * setup is counted. One test installs its own handler instead, to show that OnChange may change
 * the text it is reporting.
 */
#include "win32/edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control_test_form.h"
#include "win32/memo.h"

namespace {

using controltest::Page;
using controltest::TypeText;

// Every OnChange with the text it saw.
struct Changes {
    std::vector<std::u16string> seen;
    void Attach(ui::Edit& edit) {
        // Reads the text inside the handler, so a recorded entry also proves that the new text was
        // already in place when OnChange ran. The handler keeps references to this recorder and to
        // the edit, so both must stay alive while changes can arrive.
        edit.OnChange = [this, &edit] { seen.push_back(edit.Text()); };
    }
};

TEST(Edit, TextFromCodeRunsOnChangeOnceWhenItDiffers) {
    Page page;
    ui::Edit edit;
    edit.Create(page.Parent(), u"18");
    edit.SetBounds(10, 10, 60, 24);
    Changes changes;
    changes.Attach(edit);
    const struct {
        std::u16string set;
        bool reported;
    } steps[] = {{u"18", false}, {u"50", true}, {u"50", false}, {u"", true}, {u"", false}, {u"表示", true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.set.begin(), step.set.end()));
        changes.seen.clear();
        edit.SetText(step.set);
        EXPECT_EQ(edit.Text(), step.set);
        EXPECT_EQ(changes.seen, step.reported ? std::vector<std::u16string>{step.set} : std::vector<std::u16string>{});
    }
}

TEST(Edit, TypingRunsOnChangeForEveryChange) {
    Page page;
    ui::Edit edit;
    edit.Create(page.Parent());
    edit.SetBounds(10, 10, 100, 24);
    Changes changes;
    changes.Attach(edit);
    TypeText(edit.Handle(), u"12\b3");
    EXPECT_EQ(edit.Text(), u"13");
    // The backspace is a change of its own: "1", "12", back to "1", then "13".
    EXPECT_EQ(changes.seen, (std::vector<std::u16string>{u"1", u"12", u"1", u"13"}));
}

TEST(Edit, OptionsLimitWhatCanBeTyped) {
    const struct {
        const char* name;
        std::function<void(ui::Edit&)> setup;
        std::u16string typed;
        std::u16string text;
    } cases[] = {
        {"numbers only", [](ui::Edit& e) { e.SetNumbersOnly(true); }, u"1a-2 ", u"12"},
        {"numbers again allowed",
         [](ui::Edit& e) {
             // Switching the option on and off again must leave no trace of it, so the letter gets
             // through.
             e.SetNumbersOnly(true);
             e.SetNumbersOnly(false);
         },
         u"1a", u"1a"},
        {"upper case", [](ui::Edit& e) { e.SetUpperCase(true); }, u"ff0x", u"FF0X"},
        {"max length", [](ui::Edit& e) { e.SetMaxLength(3); }, u"12345", u"123"},
        {"read only", [](ui::Edit& e) { e.SetReadOnly(true); }, u"ab", u""},
    };
    Page page;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new edit for each case keeps one case's option out of the next.
        ui::Edit edit;
        edit.Create(page.Parent());
        edit.SetBounds(10, 10, 100, 24);
        c.setup(edit);
        Changes changes;
        changes.Attach(edit);
        TypeText(edit.Handle(), c.typed);
        EXPECT_EQ(edit.Text(), c.text);
        // This works because no case deletes anything and each edit starts empty. "1a-2 " has five
        // characters, but only "1" and "2" get in, so two changes are expected.
        EXPECT_EQ(changes.seen.size(), c.text.size());  // one per accepted character
    }
}

// A field that rewrites itself on every change, as the mask fields do: only
// hex digits, upper case, the caret kept where it was.
TEST(Edit, HandlerMayRewriteTheTextWhileTheUserTypes) {
    Page page;
    ui::Edit edit;
    edit.Create(page.Parent());
    edit.SetBounds(10, 10, 100, 24);
    bool rewriting = false;
    int changes = 0;
    edit.OnChange = [&] {
        ++changes;
        // The SetText below runs OnChange again when the cleaned text differs. Without this guard
        // the inner call would do its own cleaning and caret work in the middle of the outer one.
        // The count is raised first, so rewrites are counted too.
        if (rewriting) {
            return;
        }
        // Has to be read before SetText replaces the text it refers to.
        const int caret = edit.SelStart();
        std::u16string clean;
        int removed_before_caret = 0;
        const std::u16string text = edit.Text();
        for (size_t i = 0; i < text.size(); ++i) {
            char16_t c = text[i];
            if (c >= u'a' && c <= u'f') {
                c = static_cast<char16_t>(c - u'a' + u'A');
            }
            if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) {
                clean += c;
            } else if (static_cast<int>(i) < caret) {
                ++removed_before_caret;
            }
        }
        rewriting = true;
        edit.SetText(clean);
        rewriting = false;
        edit.SetSelStart(caret - removed_before_caret);
    };
    TypeText(edit.Handle(), u"ag");
    EXPECT_EQ(edit.Text(), u"A");
    EXPECT_EQ(edit.SelStart(), 1);
    edit.SetSelStart(0);
    TypeText(edit.Handle(), u"1");
    EXPECT_EQ(edit.Text(), u"1A");
    EXPECT_EQ(edit.SelStart(), 1);
    changes = 0;
    // The caret stands at 1, so the text becomes "1bA" with the caret at 2. Nothing is dropped, so
    // the caret stays at 2 after the rewrite.
    TypeText(edit.Handle(), u"b");
    EXPECT_EQ(edit.Text(), u"1BA");
    EXPECT_EQ(edit.SelStart(), 2);
    EXPECT_EQ(changes, 2);  // the typed "b", then the rewrite to "B"
}

TEST(Memo, TextFromCodeHasCrLfLinesAndRunsOnChangeOnceWhenItDiffers) {
    Page page;
    ui::Memo memo;
    memo.Create(page.Parent());
    memo.SetBounds(10, 10, 200, 120);
    Changes changes;
    changes.Attach(memo);
    const struct {
        std::u16string set;
        std::u16string text;
        bool reported;
    } steps[] = {
        {u"DV2ControlHost\r\n", u"DV2ControlHost\r\n", true},
        {u"DV2ControlHost\n", u"DV2ControlHost\r\n", false},
        {u"b\nA\r\na\n\rc", u"b\r\nA\r\na\r\n\r\nc", true},
        {u"", u"", true},
        {u"", u"", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.set.begin(), step.set.end()));
        changes.seen.clear();
        memo.SetText(step.set);
        EXPECT_EQ(memo.Text(), step.text);
        EXPECT_EQ(changes.seen, step.reported ? std::vector<std::u16string>{step.text} : std::vector<std::u16string>{});
    }
}

TEST(Memo, EnterStartsANewLine) {
    Page page;
    ui::Memo memo;
    memo.Create(page.Parent(), ui::MemoScrollBars::kVertical);
    memo.SetBounds(10, 10, 200, 120);
    Changes changes;
    changes.Attach(memo);
    TypeText(memo.Handle(), u"a\rb");
    EXPECT_EQ(memo.Text(), u"a\r\nb");
    // Enter puts two characters into the text but counts as one change, so "a", Enter and "b" make
    // three.
    EXPECT_EQ(changes.seen.size(), 3u);
    EXPECT_TRUE(::GetWindowLongPtrW(memo.Handle(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_FALSE(::GetWindowLongPtrW(memo.Handle(), GWL_STYLE) & WS_HSCROLL);
}

}  // namespace
