/*
 * Works out what the rule page's fields show or hand on after a change, from plain strings and
 * without touching a control. The two class-name functions share ClassNameList for splitting and
 * comparing lines, and nothing is kept between calls.
 */
#include "core/window_rule_page.h"

#include <algorithm>

#include "core/class_name_list.h"
#include "core/hex_text.h"

namespace core {

HexFieldEdit ReformatHexField(std::u16string_view text, std::size_t caret) {
    HexFieldEdit edit;
    edit.Value = HexTextToInt(text);
    edit.Text = FormatHex8(edit.Value);
    // The edit control would clamp a caret past the end the same way.
    edit.Caret = std::min(caret, edit.Text.size());
    return edit;
}

std::u16string SortedClassNameText(std::u16string_view field_text, TextCompare compare) {
    ClassNameList list(compare);
    list.SetText(field_text);
    return list.Text();
}

std::optional<std::u16string> AddClassNameLine(std::u16string_view field_text, std::u16string_view name,
                                               TextCompare compare) {
    if (name.empty()) {
        return std::nullopt;
    }
    ClassNameList lines(compare);
    lines.SetText(field_text);
    if (lines.Contains(name)) {
        return std::nullopt;
    }
    std::u16string text(field_text);
    // A field that already ends in a line break gets no second one: "A" and "B" give "A\r\nB",
    // "A\n" and "B" give "A\nB".
    if (!text.empty() && text.back() != u'\n' && text.back() != u'\r') {
        text += u"\r\n";
    }
    text += name;
    return text;
}

}  // namespace core
