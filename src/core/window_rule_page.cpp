#include "core/window_rule_page.h"

#include <algorithm>

#include "core/class_name_list.h"
#include "core/hex_text.h"

namespace core {

namespace {
// Calls visit(page field, settings field, default) for each value a rule page
// shows: the one list of what loading the page reads, Apply writes and the
// reset button restores.
template <typename Visit>
void ForEachRuleField(WindowRule rule, Visit visit) {
    const bool include = rule == WindowRule::Include;
    visit(&WindowRuleValues::WStyle, include ? &ShadowSettings::IncludeWStyle : &ShadowSettings::ExcludeWStyle,
          include ? defaults::IncludeWStyle : defaults::ExcludeWStyle);
    visit(&WindowRuleValues::WStyleEx, include ? &ShadowSettings::IncludeWStyleEx : &ShadowSettings::ExcludeWStyleEx,
          include ? defaults::IncludeWStyleEx : defaults::ExcludeWStyleEx);
    // The exclude list starts empty.
    visit(&WindowRuleValues::ClassNames,
          include ? &ShadowSettings::IncludeClassNames : &ShadowSettings::ExcludeClassNames,
          include ? defaults::IncludeClassName : std::u16string_view());
    // Neither rule names a program at first.
    visit(&WindowRuleValues::Programs, include ? &ShadowSettings::IncludePrograms : &ShadowSettings::ExcludePrograms,
          std::u16string_view());
}

// A mask passes as it is; class names pass as the list's lines.
void Load(std::uint32_t& page, std::uint32_t setting) { page = setting; }
void Load(std::u16string& page, const ClassNameList& setting) { page = setting.Text(); }
void Store(std::uint32_t page, std::uint32_t& setting) { setting = page; }
void Store(const std::u16string& page, ClassNameList& setting) { setting.SetText(page); }
}  // namespace

WindowRuleValues RuleValuesFromSettings(const ShadowSettings& s, WindowRule rule) {
    WindowRuleValues v;
    ForEachRuleField(rule, [&](auto page_field, auto settings_field, auto) { Load(v.*page_field, s.*settings_field); });
    return v;
}

void ApplyRuleValues(const WindowRuleValues& v, WindowRule rule, ShadowSettings& s) {
    ForEachRuleField(rule,
                     [&](auto page_field, auto settings_field, auto) { Store(v.*page_field, s.*settings_field); });
}

WindowRuleValues DefaultRuleValues(WindowRule rule) {
    WindowRuleValues v;
    ForEachRuleField(rule, [&](auto page_field, auto, auto value) { v.*page_field = value; });
    return v;
}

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
