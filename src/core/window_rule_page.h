#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/shadow_settings.h"
#include "core/text_compare.h"

namespace core {

// The settings hold two window rules, each edited on a page of its own.
enum class WindowRule { Exclude, Include };

// What a window rule page edits: the style and extended style masks, the
// class names and the programs (executable file names), one a line.
struct WindowRuleValues {
    std::uint32_t WStyle = 0;
    std::uint32_t WStyleEx = 0;
    std::u16string ClassNames;
    std::u16string Programs;

    bool operator==(const WindowRuleValues&) const = default;
};

// What the page shows once the main window has loaded it from the settings:
// the class names and the programs as their lists give them, every one
// followed by CR LF.
WindowRuleValues RuleValuesFromSettings(const ShadowSettings& settings, WindowRule rule);

// Apply: the masks as they are, the class names and the programs as lines of
// the rule's lists.
void ApplyRuleValues(const WindowRuleValues& values, WindowRule rule, ShadowSettings& settings);

// What "リセット" puts back: the rule of fresh settings, the included class
// name as a bare line, no program.
WindowRuleValues DefaultRuleValues(WindowRule rule);

// A mask field of the window rule page after one change of its text.
struct HexFieldEdit {
    std::uint32_t Value = 0;
    // What the field shows from now on: always exactly eight upper-case digits.
    std::u16string Text;
    // Where the caret goes back to.
    std::size_t Caret = 0;
};

// The rule a mask field applies to every change of its text, typed or pasted:
// the text becomes a mask through HexTextToInt and is shown again as eight
// digits, and the caret goes back to where it was (a character index, kept
// within the new text). So a character that is not a hex digit vanishes at
// once, a removed digit lets a zero in at the front, and a ninth digit pushes
// the last one out.
HexFieldEdit ReformatHexField(std::u16string_view text, std::size_t caret);

// The class names of a rule as the page hands them on: every line of the
// field (split at CR LF, CR or LF, as the settings file splits them) sorted
// with compare, a later line equal to an earlier one but for case dropped (the
// first spelling stays), all empty lines together one empty entry, every
// entry followed by CR LF. An empty field gives an empty text.
std::u16string SortedClassNameText(std::u16string_view field_text, TextCompare compare);

// The class-name field after a window picked with the finder added its class,
// as if the user had typed it on a line of its own at the end: none when the
// name is empty or a line already holds it (compared with compare, as the
// page's list compares). The user's lines, order and line breaks stay.
std::optional<std::u16string> AddClassNameLine(std::u16string_view field_text, std::u16string_view name,
                                               TextCompare compare);

}  // namespace core
