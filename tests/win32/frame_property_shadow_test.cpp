// The shadow page driven through its real controls: what code writes stays
// silent, what the user does redraws the sample and reports a change.
#include "sombrix/frame_property_shadow.h"

#include <colordlg.h>

#include <gtest/gtest.h>

#include <string>

#include "control_test_form.h"
#include "core/shadow_settings.h"
#include "dialog_driver.h"
#include "shadow_page_probe.h"
#include "wine_test_support.h"

namespace {

using controltest::PressKey;
using controltest::TypeText;

struct ShadowPage : controltest::Page {
    // Declared before the frame, which is built with it and later changes it: the tests read the
    // reset or picked background from here. It has to outlive the frame.
    std::uint32_t sample_back_color = core::defaults::SampleBackColor;
    sombrix::TFrameProperty_Shadow frame{Parent(), sample_back_color};
    sombrix::ShadowPageProbe controls{frame};
    int changes = 0;

    ShadowPage() {
        frame.FillParent();
        // The defaults: size 18, sigmoid, active 0x80000000, inactive 0x4B000000.
        frame.SetValues(core::ShadowPageValues{});
        frame.DrawSample();
        // Attached last, so the writes and the drawing above are not counted and each test starts
        // at zero.
        frame.OnChanged = [this] { ++changes; };
    }

    // Writes some values as the main window does, keeping the others.
    template <typename Change>
    void Write(Change change) {
        // Starts from the values the page holds now, so limits already applied by an earlier write
        // are carried along.
        core::ShadowPageValues values = frame.Values();
        change(values);
        frame.SetValues(values);
    }
};

std::u16string Text(const ui::Window& control) { return control.Text(); }

// With everything selected, the next typed character replaces the text instead of adding to it.
void SelectAll(const ui::Edit& edit) { ::SendMessageW(edit.Handle(), EM_SETSEL, 0, -1); }

TEST(ShadowPage, PropertyWritesShowInTheControlsWithoutReportingAChange) {
    ShadowPage page;
    const auto& c = page.controls;
    // Nearly every value differs from its default, so a control that was never updated would stand
    // out.
    core::ShadowPageValues written;
    written.ShadowSize = 25;
    written.InnerShift = 7;
    written.Sigmoid = 90;
    written.ShowDelay = 1200;
    written.ShowDuration = 0;
    written.ShadowMode = 1;
    written.ShadowColor = 0x80FF8040;
    written.ShadowColorF = 0x20123456;
    page.frame.SetValues(written);
    EXPECT_EQ(page.changes, 0);

    EXPECT_EQ(Text(c.ESize()), u"25");
    EXPECT_EQ(c.TBSize().Position(), 25);
    EXPECT_EQ(Text(c.EInnerShift()), u"7");
    EXPECT_EQ(Text(c.ESigmoid()), u"90");
    EXPECT_EQ(Text(c.EShowDelay()), u"1200");
    EXPECT_EQ(Text(c.EShowDuration()), u"0");
    EXPECT_EQ(c.CBShadowMode().ItemIndex(), 1);
    // The swatch holds a colour reference, the bar the alpha.
    EXPECT_EQ(c.ShapeShadow().Color(), 0x004080FFu);
    EXPECT_EQ(c.TBShadow().Position(), 128);
    EXPECT_EQ(Text(c.EShadow()), u"128");
    // Put together again from swatch and bar, both colours come back exactly as written.
    EXPECT_EQ(page.frame.Values().ShadowColor, 0x80FF8040u);
    EXPECT_EQ(page.frame.Values().ShadowColorF, 0x20123456u);

    // The first thing the user does is reported.
    PressKey(c.TBSize().Handle(), VK_RIGHT);
    EXPECT_EQ(page.frame.Values().ShadowSize, 26);
    EXPECT_EQ(Text(c.ESize()), u"26");
    // The key moves the bar and the bar rewrites the edit, yet this counts as one change and not
    // two.
    EXPECT_EQ(page.changes, 1);
}

struct ClampCase {
    const char* name;
    // Pointers to members let each case name the value it writes and the edit that shows it, so
    // one test body serves them all.
    std::int32_t core::ShadowPageValues::*value;
    ui::Edit& (sombrix::ShadowPageProbe::*edit)() const;
    int written;
    int shown;
    const char16_t* shown_text;
    friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }
};

class ShadowPageClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ShadowPageClamps, AValueOutsideItsBarShowsTheBarsLimitInTheEditToo) {
    const ClampCase& c = GetParam();
    ShadowPage page;
    page.Write([&](core::ShadowPageValues& v) { v.*c.value = c.written; });
    // The value read back is the limited one, not the one written, so bar, edit and value agree.
    EXPECT_EQ(page.frame.Values().*c.value, c.shown);
    EXPECT_EQ(Text((page.controls.*c.edit)()), c.shown_text);
    EXPECT_EQ(page.changes, 0);
}

using Values_ = core::ShadowPageValues;
using Probe_ = sombrix::ShadowPageProbe;
INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowPageClamps,
    ::testing::Values(ClampCase{"size 99", &Values_::ShadowSize, &Probe_::ESize, 99, 50, u"50"},
                      ClampCase{"size 1", &Values_::ShadowSize, &Probe_::ESize, 1, 2, u"2"},
                      ClampCase{"inner shift -4", &Values_::InnerShift, &Probe_::EInnerShift, -4, 0, u"0"},
                      ClampCase{"sigmoid 0", &Values_::Sigmoid, &Probe_::ESigmoid, 0, 1, u"1"},
                      ClampCase{"delay 9000", &Values_::ShowDelay, &Probe_::EShowDelay, 9000, 5000, u"5000"},
                      ClampCase{"offset x 25", &Values_::ShadowOffsetX, &Probe_::EOffsetX, 25, 20, u"20"},
                      ClampCase{"offset y -30", &Values_::ShadowOffsetY, &Probe_::EOffsetY, -30, -20, u"-20"}));

// The offsets go both ways: a minus typed first waits for its digits.
TEST(ShadowPage, AnOffsetTakesANegativeNumberTypedIntoItsEdit) {
    ShadowPage page;
    ui::Edit& edit = page.controls.EOffsetY();
    EXPECT_EQ(Text(edit), u"0");
    SelectAll(edit);
    TypeText(edit.Handle(), u"-");
    EXPECT_EQ(Text(edit), u"-");
    EXPECT_EQ(page.changes, 0);
    TypeText(edit.Handle(), u"7");
    EXPECT_EQ(Text(edit), u"-7");
    EXPECT_EQ(page.controls.TBOffsetY().Position(), -7);
    EXPECT_EQ(page.frame.Values().ShadowOffsetY, -7);
    EXPECT_EQ(page.frame.Values().ShadowOffsetX, 0);
    EXPECT_EQ(page.changes, 1);
    // The bar's keys reach its far end and no further.
    for (int i = 0; i < 40; ++i) {
        PressKey(page.controls.TBOffsetY().Handle(), VK_RIGHT);
    }
    EXPECT_EQ(page.frame.Values().ShadowOffsetY, 20);
    EXPECT_EQ(Text(edit), u"20");
}

TEST(ShadowPage, TypingIntoAnEditMovesItsBarAndAnEmptiedEditGetsTheBarsValueBack) {
    ShadowPage page;
    ui::Edit& edit = page.controls.ESize();
    SelectAll(edit);
    TypeText(edit.Handle(), u"3");  // "3": the bar moves to 3
    EXPECT_EQ(page.frame.Values().ShadowSize, 3);
    TypeText(edit.Handle(), u"2");  // "32"
    EXPECT_EQ(page.frame.Values().ShadowSize, 32);
    EXPECT_EQ(Text(edit), u"32");
    // The bar follows each digit, but the caret must stay behind the last one, or the next digit
    // would land in the wrong place.
    EXPECT_EQ(edit.SelStart(), 2);
    EXPECT_EQ(page.changes, 2);

    // Past the bar's end: the bar stops at 50 and the edit follows it.
    TypeText(edit.Handle(), u"7");
    EXPECT_EQ(page.frame.Values().ShadowSize, 50);
    EXPECT_EQ(Text(edit), u"50");

    // Emptied: the bar keeps its value and the edit shows it again at once.
    const int before = page.changes;
    SelectAll(edit);
    PressKey(edit.Handle(), VK_DELETE);
    EXPECT_EQ(Text(edit), u"50");
    EXPECT_EQ(page.frame.Values().ShadowSize, 50);
    EXPECT_EQ(page.changes, before);
}

TEST(ShadowPage, ThePauseBoxIsOffByDefaultSilentWhenWrittenAndReportedWhenClicked) {
    ShadowPage page;
    const HWND box = page.controls.CBPauseFullScreen().Handle();
    EXPECT_FALSE(page.frame.Values().PauseFullScreen);
    EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    page.Write([](core::ShadowPageValues& v) { v.PauseFullScreen = true; });
    EXPECT_EQ(::SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(page.changes, 0);

    ::SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_FALSE(page.frame.Values().PauseFullScreen);
    EXPECT_EQ(page.changes, 1);

    ::SendMessageW(box, BM_CLICK, 0, 0);
    ::SendMessageW(page.controls.BtnReset().Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(page.frame.Values().PauseFullScreen) << "reset takes it back to off";
    EXPECT_EQ(page.changes, 3);
}

TEST(ShadowPage, OnlyAStyleTheUserPicksIsReportedAndAnUnknownModeSelectsNothing) {
    ShadowPage page;
    page.Write([](core::ShadowPageValues& v) { v.ShadowMode = 5; });
    // An index with no entry in the list leaves nothing selected, and the value reads back as -1
    // rather than 5.
    EXPECT_EQ(page.frame.Values().ShadowMode, -1);
    EXPECT_EQ(page.changes, 0);

    page.Write([](core::ShadowPageValues& v) { v.ShadowMode = 2; });
    // The mode was set to 2 from code without a report; Up moves it to 1 as a user would, and that
    // one counts.
    PressKey(page.controls.CBShadowMode().Handle(), VK_UP);
    EXPECT_EQ(page.frame.Values().ShadowMode, 1);
    EXPECT_EQ(page.changes, 1);
}

TEST(ShadowPage, ResetRestoresTheDefaultsAndTheWhiteSampleBackgroundAtOnce) {
    ShadowPage page;
    // The background and several values are moved off their defaults first, so the reset has
    // something to undo.
    page.sample_back_color = 0xFF102030;
    page.Write([](core::ShadowPageValues& v) {
        v.ShadowSize = 40;
        v.ShadowMode = 0;
        v.ShadowColorF = 0xFF0000FF;
        v.ShowDelay = 5000;
    });

    ::SendMessageW(page.controls.BtnReset().Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(page.frame.Values(), core::ShadowPageValues());
    EXPECT_EQ(Text(page.controls.ESize()), u"18");
    EXPECT_EQ(Text(page.controls.EShadowF()), u"128");
    EXPECT_EQ(page.sample_back_color, 0xFFFFFFFFu);
    // The reset changes many controls but reports once.
    EXPECT_EQ(page.changes, 1);
}

// What the sample shows on screen, 0x00RRGGBB.
std::uint32_t SamplePixel(const ui::PaintBox& box, int x, int y) {
    // Reads the real screen and not the control's own drawing, so the page must be visible and
    // uncovered at that point. The rectangle is one pixel wide and high because its right and
    // bottom edges are exclusive.
    RECT r{};
    ::GetWindowRect(box.Handle(), &r);
    const RECT one{r.left + x, r.top + y, r.left + x + 1, r.top + y + 1};
    return testsupport::CaptureScreen(one).at(0);
}

TEST(ShadowPage, PickingTheSampleBackgroundAlwaysGivesAnOpaqueColourAndRedrawsTheSample) {
    ShadowPage page;
    page.sample_back_color = 0x00FFFFFF;  // translucent white from a damaged file
    std::wstring shown_red;
    testsupport::DialogDriver driver(L"#32770", page.form.Handle(), [&](HWND dialog) {
        shown_red = testsupport::WindowText(::GetDlgItem(dialog, COLOR_RED));
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_RED), L"0");
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_GREEN), L"128");
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_BLUE), L"255");
        ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    controltest::Click(page.controls.PBSample().Handle(), 40, 20);
    ASSERT_TRUE(driver.Found());
    EXPECT_EQ(shown_red, L"255");
    EXPECT_EQ(page.sample_back_color, 0xFF0080FFu);
    EXPECT_EQ(page.changes, 1);

    // Right of the shadow the background shows, inside the black frame, once
    // the sample has been painted again.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return SamplePixel(page.controls.PBSample(), 75, 25) == 0x0080FFu; }))
        << std::hex << SamplePixel(page.controls.PBSample(), 75, 25);
    EXPECT_EQ(SamplePixel(page.controls.PBSample(), 0, 0), 0x000000u);
    // The window piece at the left is light grey.
    EXPECT_EQ(SamplePixel(page.controls.PBSample(), 5, 25), 0xEBEBEBu);
}

TEST(ShadowPage, ACancelledColourPickChangesNothing) {
    ShadowPage page;
    testsupport::DialogDriver driver(L"#32770", page.form.Handle(), [&](HWND dialog) {
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_RED), L"200");
        ::SendMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    controltest::Click(page.controls.ShapeShadowF().Handle(), 5, 5);
    ASSERT_TRUE(driver.Found());
    // The default colour is untouched, although a new red had already been typed into the dialog.
    EXPECT_EQ(page.frame.Values().ShadowColorF, 0x80000000u);
    EXPECT_EQ(page.changes, 0);
}

TEST(ShadowPage, AConfirmedSwatchColourKeepsTheOpacity) {
    ShadowPage page;
    testsupport::DialogDriver driver(L"#32770", page.form.Handle(), [&](HWND dialog) {
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_RED), L"255");
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_GREEN), L"0");
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_BLUE), L"0");
        ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    controltest::Click(page.controls.ShapeShadowF().Handle(), 5, 5);
    ASSERT_TRUE(driver.Found());
    // The dialog knows no alpha: the three colour parts come from it, and the 0x80 is carried over
    // from the colour before.
    EXPECT_EQ(page.frame.Values().ShadowColorF, 0x80FF0000u);
    EXPECT_EQ(page.changes, 1);
}

}  // namespace
