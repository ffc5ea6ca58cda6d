#include "core/window_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window_program.h"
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
    // The window's executable; empty when it could not be read.
    std::u16string program = u"app.exe";
};

class WindowRulesTest : public testing::TestWithParam<RuleCase> {};

TEST_P(WindowRulesTest, Decides) {
    const auto& c = GetParam();
    ShadowSettings settings(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(settings);
    if (c.change != nullptr) {
        c.change(settings);
    }
    EXPECT_EQ(AcceptWindow(c.class_name, c.program, c.style, c.ex_style, settings), c.accepted);
    // The listener, which reads no program, must hear every window that may
    // get a shadow.
    if (c.accepted) {
        EXPECT_TRUE(MayAcceptWindow(c.class_name, c.style, c.ex_style, settings));
    }
}

void IncludeStrip(ShadowSettings& s) {
    s.IncludeClassNames.SetText(u"TFormDusklet_1");
}
void ListInBoth(ShadowSettings& s) {
    s.IncludeClassNames.SetText(u"Notepad");
    s.ExcludeClassNames.SetText(u"Notepad");
}
void ExcludeUpperCase(ShadowSettings& s) {
    s.ExcludeClassNames.SetText(u"NOTEPAD");
}
void DemandTopmost(ShadowSettings& s) {
    s.IncludeWStyleEx = ExTopmost;
}
void DemandNothing(ShadowSettings& s) {
    s.IncludeWStyle = 0;
    s.IncludeWStyleEx = 0;
}
void ExcludeSizingBorder(ShadowSettings& s) {
    s.ExcludeWStyle = 0x00040000;
}
void ExcludeTopmostTools(ShadowSettings& s) {
    s.ExcludeWStyleEx = ExTopmost | ExToolWindow;
}
void ExcludeTools(ShadowSettings& s) {
    s.ExcludeWStyleEx = ExToolWindow;
}
void ExcludeGame(ShadowSettings& s) {
    s.ExcludePrograms.SetText(u"game.exe\r\n");
}
void IncludeTool(ShadowSettings& s) {
    s.IncludePrograms.SetText(u"Tool.exe\r\n");
}
void IncludeToolDemandTopmost(ShadowSettings& s) {
    IncludeTool(s);
    s.IncludeWStyleEx = ExTopmost;
}
void ProgramInBoth(ShadowSettings& s) {
    s.IncludePrograms.SetText(u"tool.exe");
    s.ExcludePrograms.SetText(u"TOOL.EXE");
}
void IncludeToolExcludeNotepad(ShadowSettings& s) {
    IncludeTool(s);
    s.ExcludeClassNames.SetText(u"Notepad");
}
void IncludeToolExcludeTools(ShadowSettings& s) {
    IncludeTool(s);
    ExcludeTools(s);
}
void IncludeNotepadExcludeGame(ShadowSettings& s) {
    s.IncludeClassNames.SetText(u"Notepad");
    ExcludeGame(s);
}
// Lists that hold an empty line, which names no program.
void EmptyProgramLines(ShadowSettings& s) {
    s.IncludePrograms.SetText(u"\r\ntool.exe");
    s.ExcludePrograms.SetText(u"\r\ngame.exe");
}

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
        RuleCase{"IncludeExMaskMet", u"Notepad", Sizable, ExTopmost | ExToolWindow, true, DemandTopmost},
        RuleCase{"IncludeExMaskMissed", u"Notepad", Sizable, ExToolWindow, false, DemandTopmost},
        RuleCase{"IncludeMasksZeroLetHiddenPass", u"Notepad", HiddenFrameless, 0, true, DemandNothing},
        RuleCase{"ExcludeSizingBorderKeepsFixedDialog", u"#32770", FixedDialog, 0, true, ExcludeSizingBorder},
        RuleCase{"ExcludeSizingBorderDropsSizable", u"Notepad", Sizable, 0, false, ExcludeSizingBorder},
        RuleCase{"ExcludeExMaskNeedsEveryBit", u"Notepad", Sizable, ExToolWindow, true, ExcludeTopmostTools},
        RuleCase{"ExcludeExMaskMet", u"Notepad", Sizable, ExTopmost | ExToolWindow, false, ExcludeTopmostTools},
        RuleCase{"ExcludeMasksBeatIncludedClass", u"DV2ControlHost", FramelessPopup, ExToolWindow, false, ExcludeTools},
        RuleCase{"EmptyNameMeetsTheMasks", u"", Sizable, 0, true},
        RuleCase{"ExcludedProgram", u"Notepad", Sizable, 0, false, ExcludeGame, u"game.exe"},
        RuleCase{"ExcludedProgramIgnoresCase", u"Notepad", Sizable, 0, false, ExcludeGame, u"GAME.EXE"},
        RuleCase{"ExcludedProgramIsWholeName", u"Notepad", Sizable, 0, true, ExcludeGame, u"mygame.exe"},
        RuleCase{"OtherProgramUnaffected", u"Notepad", Sizable, 0, true, ExcludeGame, u"notepad.exe"},
        RuleCase{"ExcludedProgramBeatsIncludedClass", u"Notepad", Sizable, 0, false, IncludeNotepadExcludeGame,
                 u"game.exe"},
        RuleCase{"IncludedProgramWithoutFrame", u"Popup", FramelessPopup, 0, true, IncludeTool, u"tool.exe"},
        RuleCase{"IncludedProgramIgnoresCase", u"Popup", FramelessPopup, 0, true, IncludeTool, u"TOOL.exe"},
        RuleCase{"IncludedProgramHidden", u"Popup", HiddenFrameless, 0, false, IncludeTool, u"tool.exe"},
        RuleCase{"IncludedProgramSkipsTheMasks", u"Popup", style::Visible, 0, true, IncludeToolDemandTopmost,
                 u"tool.exe"},
        RuleCase{"OtherProgramMeetsTheMasks", u"Popup", FramelessPopup, 0, false, IncludeTool, u"other.exe"},
        RuleCase{"ProgramInBothLists", u"Notepad", Sizable, 0, false, ProgramInBoth, u"tool.exe"},
        RuleCase{"ExcludedClassBeatsIncludedProgram", u"Notepad", Sizable, 0, false, IncludeToolExcludeNotepad,
                 u"tool.exe"},
        RuleCase{"ExcludeMasksBeatIncludedProgram", u"Popup", FramelessPopup, ExToolWindow, false,
                 IncludeToolExcludeTools, u"tool.exe"},
        RuleCase{"StripClassEvenWhenProgramIncluded", u"TFormDusklet_1", Sizable, 0, false, IncludeTool, u"tool.exe"},
        RuleCase{"UnreadProgramNotExcluded", u"Notepad", Sizable, 0, true, EmptyProgramLines, u""},
        RuleCase{"UnreadProgramNotIncluded", u"Popup", FramelessPopup, 0, false, EmptyProgramLines, u""}),
    [](const auto& info) { return std::string(info.param.name); });

class WindowEnumeratorTest : public testing::Test {
protected:
    WindowEnumeratorTest() : settings(CompareTextOrdinalIgnoreCase) { SetDefaultSettings(settings); }

    // Each window goes below those added before, so the calls list the desktop from the top down.
    void Add(WindowHandle handle, std::u16string class_name, std::uint32_t style) {
        desktop.AddWindow({.Handle = handle, .ClassName = std::move(class_name), .Style = style});
    }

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

// The listener cannot tell a window's program: with programs on the added
// list a frameless window may be one of theirs, with programs only on the
// excluded list it may not.
TEST(MayAcceptWindow, CountsOnTheBestAProgramCouldDo) {
    ShadowSettings settings(CompareTextOrdinalIgnoreCase);
    SetDefaultSettings(settings);
    EXPECT_FALSE(MayAcceptWindow(u"Popup", FramelessPopup, 0, settings));
    settings.ExcludePrograms.SetText(u"game.exe");
    EXPECT_FALSE(MayAcceptWindow(u"Popup", FramelessPopup, 0, settings));
    EXPECT_TRUE(MayAcceptWindow(u"Notepad", Sizable, 0, settings));
    settings.IncludePrograms.SetText(u"\r\n");
    EXPECT_FALSE(MayAcceptWindow(u"Popup", FramelessPopup, 0, settings));
    settings.IncludePrograms.SetText(u"tool.exe");
    EXPECT_TRUE(MayAcceptWindow(u"Popup", FramelessPopup, 0, settings));
    EXPECT_FALSE(MayAcceptWindow(u"Popup", HiddenFrameless, 0, settings));
}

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

// The enumerator of the engine, with the desktop's processes to ask.
class ProgramRulesTest : public testing::Test {
protected:
    ProgramRulesTest() : settings(CompareTextOrdinalIgnoreCase) {
        SetDefaultSettings(settings);
        desktop.SetProgram(kGame, u"Game.exe");
        desktop.SetProgram(kTool, u"tool.exe");
        desktop.SetProgram(kFrameHost, u"ApplicationFrameHost.exe");
        desktop.SetProgram(kCalculator, u"CalculatorApp.exe");
    }

    static constexpr std::uint32_t kGame = 0x100;
    static constexpr std::uint32_t kTool = 0x200;
    static constexpr std::uint32_t kRefused = 0x300;  // a protected process
    static constexpr std::uint32_t kFrameHost = 0x400;
    static constexpr std::uint32_t kCalculator = 0x500;

    void Add(WindowHandle handle, std::u16string class_name, std::uint32_t style, std::uint32_t pid) {
        desktop.AddWindow({.Handle = handle, .ClassName = std::move(class_name), .Style = style, .ProcessId = pid});
    }

    std::vector<WindowHandle> Handles() {
        std::vector<WindowHandle> handles;
        for (const auto& window : enumerator.Enumerate()) {
            handles.push_back(window.Handle);
        }
        return handles;
    }

    SimDesktop desktop;
    ShadowSettings settings;
    WindowEnumerator enumerator{desktop, settings, &desktop};
};

TEST_F(ProgramRulesTest, ExcludedProgramLosesItsShadowsAndAddedOneGainsThem) {
    settings.ExcludePrograms.SetText(u"game.EXE");
    settings.IncludePrograms.SetText(u"TOOL.exe");
    Add(0x10, u"GameMain", Sizable, kGame);
    Add(0x20, u"Palette", FramelessPopup, kTool);
    Add(0x30, u"Popup", FramelessPopup, kGame);
    Add(0x40, u"Notepad", Sizable, kRefused);
    Add(0x50, u"Popup", FramelessPopup, kRefused);
    // The window of a process that refuses to tell is judged by the rest.
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x20, 0x40}));
}

TEST_F(ProgramRulesTest, AsksEachProcessOnceWhileItShowsWindows) {
    settings.ExcludePrograms.SetText(u"game.exe");
    Add(0x10, u"A", Sizable, kTool);
    Add(0x20, u"B", Sizable, kGame);
    Add(0x30, u"C", Sizable, kTool);
    Add(0x40, u"D", Sizable, kRefused);
    for (int pass = 0; pass < 5; ++pass) {
        EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x10, 0x30, 0x40}));
    }
    // Three processes, three names; each window's process id read with its
    // style words, in every pass.
    EXPECT_EQ(desktop.Counters().ProgramNameReads, 3);
    EXPECT_EQ(desktop.Counters().ProcessIdReads, 4 * 5);

    // A process whose last window went is forgotten: its id may come back
    // for another program.
    desktop.DestroyWindow(0x20);
    Handles();
    desktop.SetProgram(kGame, u"editor.exe");
    Add(0x60, u"E", Sizable, kGame);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x10, 0x30, 0x40, 0x60}));
    EXPECT_EQ(desktop.Counters().ProgramNameReads, 4);
}

// A handle that comes back between two passes for a window of another
// program, with the same class and style words: the rules judge the new
// window by its own program.
TEST_F(ProgramRulesTest, AHandleBackForAWindowOfAnotherProgramIsJudgedByItsOwn) {
    settings.ExcludePrograms.SetText(u"game.exe");
    settings.IncludePrograms.SetText(u"tool.exe");
    Add(0x10, u"Palette", FramelessPopup, kTool);
    Add(0x20, u"Notepad", Sizable, kTool);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x10, 0x20}));
    desktop.DestroyWindow(0x10);
    desktop.DestroyWindow(0x20);
    Add(0x10, u"Palette", FramelessPopup, kRefused);
    Add(0x20, u"Notepad", Sizable, kGame);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{}));
}

TEST_F(ProgramRulesTest, ReadsNoProcessWithoutARuleThatNamesOne) {
    settings.ExcludePrograms.SetText(u"\r\n");
    Add(0x10, u"A", Sizable, kTool);
    Add(0x20, u"B", Sizable, kGame);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x10, 0x20}));
    EXPECT_EQ(desktop.Counters().ProgramNameReads, 0);
    EXPECT_EQ(desktop.Counters().ProcessIdReads, 0);
    // The settings of each pass count, as for the class lists.
    settings.ExcludePrograms.SetText(u"tool.exe");
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x20}));
}

struct FrameCase {
    const char* name;
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
    std::u16string excluded;
    bool hosts_app;
    bool accepted;
};

class PackagedFrameTest : public ProgramRulesTest, public testing::WithParamInterface<FrameCase> {};

// Every packaged app's frame belongs to one system process: the rules see
// the app the frame shows, and the frame's own process only while it shows
// none.
TEST_P(PackagedFrameTest, CountsAsTheProgramOfItsApp) {
    const auto& c = GetParam();
    settings.ExcludePrograms.SetText(c.excluded);
    Add(0x10, std::u16string(PackagedFrameClassName), Sizable, kFrameHost);
    if (c.hosts_app) {
        desktop.AddChild(0x10,
                         {.Handle = 0x11, .ClassName = u"ApplicationFrameTitleBarWindow", .ProcessId = kFrameHost});
        desktop.AddChild(0x10,
                         {.Handle = 0x12, .ClassName = std::u16string(PackagedAppClassName), .ProcessId = kCalculator});
    }
    EXPECT_EQ(Handles().size(), c.accepted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, PackagedFrameTest,
                         testing::Values(FrameCase{"AppExcluded", u"calculatorapp.exe", true, false},
                                         FrameCase{"HostExcludedSparesTheApp", u"ApplicationFrameHost.exe", true, true},
                                         FrameCase{"EmptyFrameIsTheHosts", u"ApplicationFrameHost.exe", false, false},
                                         FrameCase{"EmptyFrameIsNotTheApp", u"CalculatorApp.exe", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramRulesTest, FrameFollowsTheAppItHostsFromPassToPass) {
    settings.ExcludePrograms.SetText(u"CalculatorApp.exe");
    Add(0x10, std::u16string(PackagedFrameClassName), Sizable, kFrameHost);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x10}));
    desktop.AddChild(0x10,
                     {.Handle = 0x12, .ClassName = std::u16string(PackagedAppClassName), .ProcessId = kCalculator});
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{}));
    desktop.RemoveChildren(0x10);
    EXPECT_EQ(Handles(), (std::vector<WindowHandle>{0x10}));
}

TEST(ProgramProcessId, IsTheWindowsOwnForOtherClasses) {
    SimDesktop desktop;
    desktop.AddWindow({.Handle = 0x10, .ClassName = u"applicationframewindow", .Style = Sizable, .ProcessId = 7});
    desktop.AddChild(0x10, {.Handle = 0x12, .ClassName = std::u16string(PackagedAppClassName), .ProcessId = 9});
    desktop.AddWindow(
        {.Handle = 0x20, .ClassName = std::u16string(PackagedFrameClassName), .Style = Sizable, .ProcessId = 7});
    desktop.AddChild(0x20, {.Handle = 0x22, .ClassName = std::u16string(PackagedAppClassName), .ProcessId = 9});
    EXPECT_EQ(ProgramProcessId(desktop, 0x10, u"applicationframewindow"), 7u);
    EXPECT_EQ(ProgramProcessId(desktop, 0x20, PackagedFrameClassName), 9u);
    EXPECT_EQ(ProgramProcessId(desktop, 0x30, PackagedFrameClassName), 0u);
}

}  // namespace
}  // namespace core
