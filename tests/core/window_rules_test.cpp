/*
 * Checks the rules that decide which windows get a shadow, first alone and then through the
 * enumerator. The table calls AcceptWindow with a class name, two style words and settings that
 * start from the defaults and may be changed by a small function. The fixture puts windows on a
 * simulated desktop and runs WindowEnumerator over it, looking at order, class names and what
 * carries over from pass to pass. One enumerator serves all passes of a test, so leftovers of an
 * earlier pass would show.
 */
#include "core/window_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/sim_desktop.h"

namespace core {
namespace {

// Style words of common windows.
constexpr std::uint32_t Sizable = 0x14CF0000;      // visible overlapped window
constexpr std::uint32_t FixedDialog = 0x94C80000;  // visible popup, caption, system menu
// The same word as FixedDialog without the bits 0x00C80000, which is what makes the default masks
// turn it down.
constexpr std::uint32_t FramelessPopup = 0x94000000;
constexpr std::uint32_t HiddenSizable = Sizable & ~style::Visible;
constexpr std::uint32_t HiddenFrameless = FramelessPopup & ~style::Visible;
// Each of the two extended styles is a single bit, so a mask of both can be met in full, in part
// or not at all.
constexpr std::uint32_t ExTopmost = 0x00000008;
constexpr std::uint32_t ExToolWindow = 0x00000080;

using SettingsChange = void (*)(ShadowSettings& settings);

struct RuleCase {
    const char* name;
    friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
    std::u16string class_name;
    std::uint32_t style;
    std::uint32_t ex_style;
    bool accepted;
    // From the defaults to the settings of the case.
    SettingsChange change = nullptr;
};

class WindowRulesTest : public testing::TestWithParam<RuleCase> {};

// The change has to come after the defaults, so that it has the last word on the fields it sets.
TEST_P(WindowRulesTest, Decides) {
    const auto& c = GetParam();
    ShadowSettings settings(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(settings);
    if (c.change != nullptr) {
        c.change(settings);
    }
    EXPECT_EQ(AcceptWindow(c.class_name, c.style, c.ex_style, settings), c.accepted);
}

// Shows that the include list cannot let a strip in: a shadow must not get a shadow of its own.
void IncludeStrip(ShadowSettings& s) {
    s.IncludeClassNames.SetText(u"TFormDusklet_1");
}
// With the same name on both lists, the exclude list wins.
void ListInBoth(ShadowSettings& s) {
    s.IncludeClassNames.SetText(u"Notepad");
    s.ExcludeClassNames.SetText(u"Notepad");
}
// Differs from the tested name in case only. Notepad is still excluded, but Notepad2 is not, since
// the whole name has to match.
void ExcludeUpperCase(ShadowSettings& s) {
    s.ExcludeClassNames.SetText(u"NOTEPAD");
}
// Other bits do no harm: a topmost tool window meets this mask, a tool window that is not topmost
// misses it.
void DemandTopmost(ShadowSettings& s) {
    s.IncludeWStyleEx = ExTopmost;
}
// A mask of zero asks for no bit, so every style word meets it, even that of a hidden window
// without a frame.
void DemandNothing(ShadowSettings& s) {
    s.IncludeWStyle = 0;
    s.IncludeWStyleEx = 0;
}
// This bit is set in Sizable (0x14CF0000) and clear in FixedDialog (0x94C80000), so the one is
// dropped and the other kept.
void ExcludeSizingBorder(ShadowSettings& s) {
    s.ExcludeWStyle = 0x00040000;
}
// An exclude mask bites only when all its bits are set, so a window with just the tool window bit
// passes.
void ExcludeTopmostTools(ShadowSettings& s) {
    s.ExcludeWStyleEx = ExTopmost | ExToolWindow;
}
void ExcludeTools(ShadowSettings& s) {
    s.ExcludeWStyleEx = ExToolWindow;
}

// Together the rows fix the order of precedence. The strip class is refused first, by an exact
// match of case and length. Exclusion by name or mask beats the include list. A class on the
// include list then skips the include masks but must still be visible, and any other class has to
// meet both include masks.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowRulesTest,
    testing::Values(
        RuleCase{"SizableWindow", u"Notepad", Sizable, 0, true},
        RuleCase{"FixedDialog", u"#32770", FixedDialog, 0, true},
        RuleCase{"FramelessPopup", u"Popup", FramelessPopup, 0, false},
        RuleCase{"Hidden", u"Notepad", HiddenSizable, 0, false},
        RuleCase{"IncludedClassWithoutFrame", u"DV2ControlHost", FramelessPopup, 0, true},
        RuleCase{"IncludedClassHidden", u"DV2ControlHost", HiddenFrameless, 0, false},
        RuleCase{"IncludedClassIgnoresCase", u"dv2controlhost", FramelessPopup, 0, true},
        RuleCase{"IncludedClassSkipsTheMasks", u"DV2ControlHost", style::Visible, 0, true,
                 DemandTopmost},
        RuleCase{"StripClass", u"TFormDusklet_1", Sizable, 0, false},
        RuleCase{"StripClassEvenWhenIncluded", u"TFormDusklet_1", Sizable, 0, false, IncludeStrip},
        RuleCase{"StripClassOtherCaseIsAWindow", u"tformdusklet_1", Sizable, 0, true},
        RuleCase{"StripClassOtherCaseMeetsTheRules", u"tformdusklet_1", FramelessPopup, 0, false},
        RuleCase{"StripClassPrefixIsAWindow", u"TFormDusklet_10", Sizable, 0, true},
        RuleCase{"InBothLists", u"Notepad", Sizable, 0, false, ListInBoth},
        RuleCase{"ExcludedClassIgnoresCase", u"Notepad", Sizable, 0, false, ExcludeUpperCase},
        RuleCase{"ExcludedClassIsWholeName", u"Notepad2", Sizable, 0, true, ExcludeUpperCase},
        RuleCase{"IncludeExMaskMet", u"Notepad", Sizable, ExTopmost | ExToolWindow, true,
                 DemandTopmost},
        RuleCase{"IncludeExMaskMissed", u"Notepad", Sizable, ExToolWindow, false, DemandTopmost},
        RuleCase{"IncludeMasksZeroLetHiddenPass", u"Notepad", HiddenFrameless, 0, true,
                 DemandNothing},
        RuleCase{"ExcludeSizingBorderKeepsFixedDialog", u"#32770", FixedDialog, 0, true,
                 ExcludeSizingBorder},
        RuleCase{"ExcludeSizingBorderDropsSizable", u"Notepad", Sizable, 0, false,
                 ExcludeSizingBorder},
        RuleCase{"ExcludeExMaskNeedsEveryBit", u"Notepad", Sizable, ExToolWindow, true,
                 ExcludeTopmostTools},
        RuleCase{"ExcludeExMaskMet", u"Notepad", Sizable, ExTopmost | ExToolWindow, false,
                 ExcludeTopmostTools},
        RuleCase{"ExcludeMasksBeatIncludedClass", u"DV2ControlHost", FramelessPopup, ExToolWindow,
                 false, ExcludeTools},
        RuleCase{"EmptyNameMeetsTheMasks", u"", Sizable, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

class WindowEnumeratorTest : public testing::Test {
protected:
    // The enumerator is already built when the defaults are filled in. That works because it reads
    // the settings in each pass and not at construction.
    WindowEnumeratorTest() : settings(CompareTextOrdinalIgnoreCase) {
        SetDefaultSettings(settings);
    }

    // Each window goes below those added before, so the calls list the desktop from the top down.
    void Add(WindowHandle handle, std::u16string class_name, std::uint32_t style) {
        desktop.AddWindow({.Handle = handle, .ClassName = std::move(class_name), .Style = style});
    }

    // Runs a new pass on every call, so it also replaces what the enumerator held from the pass
    // before.
    std::vector<WindowHandle> Handles() {
        std::vector<WindowHandle> handles;
        for (const auto& window : enumerator.Enumerate()) {
            handles.push_back(window.Handle);
        }
        return handles;
    }

    SimDesktop desktop;
    ShadowSettings settings;
    // Has to stay below desktop and settings: members are built in the order of declaration, and
    // this one is built from both.
    WindowEnumerator enumerator{desktop, settings};
};

// The handles are out of numerical order on purpose, so a list sorted by handle would fail. Of the
// six windows the frameless popup, the strip and the hidden one drop out.
TEST_F(WindowEnumeratorTest, ListsAcceptedWindowsInZOrderEachOnce) {
    Add(0x300, u"Notepad", Sizable);
    Add(0x100, u"Popup", FramelessPopup);
    Add(0x500, u"TFormDusklet_1", Sizable);
    Add(0x200, u"#32770", FixedDialog);
    Add(0x400, u"Hidden", HiddenSizable);
    Add(0x050, u"DV2ControlHost", FramelessPopup);

    const auto windows = enumerator.Enumerate();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0].Handle, 0x300u);
    EXPECT_EQ(windows[0].ClassName, u"Notepad");
    EXPECT_EQ(windows[1].Handle, 0x200u);
    EXPECT_EQ(windows[1].ClassName, u"#32770");
    EXPECT_EQ(windows[2].Handle, 0x050u);
    EXPECT_EQ(windows[2].ClassName, u"DV2ControlHost");

    // Moves 0x300 from the top to just under 0x050; the next pass has to follow the new order.
    desktop.StackBelow(0x300, 0x050);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x200, 0x050, 0x300}));
}

TEST_F(WindowEnumeratorTest, EachPassStartsAfresh) {
    // The longest name comes first, so a shorter one written to its slot later would show any
    // characters left behind.
    Add(0x10, u"ALongWindowClassName", Sizable);
    Add(0x20, u"Another", Sizable);
    Add(0x30, u"Third", Sizable);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x10, 0x20, 0x30}));

    // With the first window gone and the third hidden, Another moves up from the second place to
    // the first.
    desktop.DestroyWindow(0x10);
    desktop.Window(0x30).Style = HiddenSizable;
    const auto windows = enumerator.Enumerate();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].Handle, 0x20u);
    EXPECT_EQ(windows[0].ClassName, u"Another");

    // Names land in slots that held other names before.
    desktop.Window(0x30).Style = Sizable;
    Add(0x40, u"X", Sizable);
    const auto again = enumerator.Enumerate();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0].ClassName, u"Another");
    EXPECT_EQ(again[1].ClassName, u"Third");
    EXPECT_EQ(again[2].ClassName, u"X");
    // Gives the result of the latest pass again, without a new one.
    EXPECT_EQ(enumerator.Windows().size(), 3u);
}

TEST_F(WindowEnumeratorTest, CutsClassNamesTo99Characters) {
    std::u16string long_name(150, u'a');
    // Index 98 is the 99th character, the last one kept, and index 99 the first one cut. Two
    // different letters there make a cut that is off by one visible.
    long_name[98] = u'Z';
    long_name[99] = u'Y';
    const std::u16string cut = long_name.substr(0, 99);
    // Only the cut name is on the list, and the window has no frame: it passes
    // only if the rules see the cut name.
    settings.IncludeClassNames.SetText(cut);
    Add(0x10, long_name, FramelessPopup);

    const auto windows = enumerator.Enumerate();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].ClassName, cut);
}

TEST_F(WindowEnumeratorTest, NeverListsAHiddenWindowEvenWhenTheRulesWouldPassIt) {
    // Zero include masks let hidden windows through the rules; a shadow
    // around a window nobody sees would be a ghost.
    settings.IncludeWStyle = 0;
    settings.IncludeWStyleEx = 0;
    Add(0x10, u"Notepad", HiddenFrameless);
    // A visible window with the same frameless style, to show that the masks really let both
    // through and visibility alone makes the difference.
    Add(0x20, u"Popup", FramelessPopup);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x20}));
}

TEST_F(WindowEnumeratorTest, ReadsTheSettingsOfEachPass) {
    Add(0x10, u"Notepad", Sizable);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x10}));
    // The same enumerator has to see this change on its next pass, and the lower-case spelling has
    // to match.
    settings.ExcludeClassNames.SetText(u"notepad");
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{}));
}

}  // namespace
}  // namespace core
