// The shadow page driven through its real controls: what code writes stays
// silent, what the user does redraws the sample and reports a change.
#include "sombrix/frame_property_shadow.h"

#include <colordlg.h>

#include <gtest/gtest.h>

#include <string>

#include "control_test_form.h"
#include "core/shadow_settings.h"
#include "dialog_driver.h"
#include "wine_test_support.h"

namespace {

using controltest::PressKey;
using controltest::TypeText;

struct ShadowPage : controltest::Page {
    std::uint32_t sample_back_color = core::defaults::SampleBackColor;
    sombrix::TFrameProperty_Shadow frame{Parent(), sample_back_color};
    int changes = 0;

    ShadowPage() {
        frame.FillParent();
        frame.SetShadowSize(18);
        frame.SetShadowColor(0x4B000000);
        frame.SetShadowColorF(0x80000000);
        frame.SetInnerShift(3);
        frame.SetShadowMode(2);
        frame.SetSigmoid(40);
        frame.SetShowDelay(300);
        frame.SetShowDuration(300);
        frame.DrawSample();
        frame.OnChanged = [this] { ++changes; };
    }
};

std::u16string Text(const ui::Window& control) { return control.Text(); }

void SelectAll(const ui::Edit& edit) { ::SendMessageW(edit.Handle(), EM_SETSEL, 0, -1); }

TEST(ShadowPage, PropertyWritesShowInTheControlsWithoutReportingAChange) {
    ShadowPage page;
    page.frame.SetShadowSize(25);
    page.frame.SetInnerShift(7);
    page.frame.SetSigmoid(90);
    page.frame.SetShowDelay(1200);
    page.frame.SetShowDuration(0);
    page.frame.SetShadowMode(1);
    page.frame.SetShadowColor(0x80FF8040);
    page.frame.SetShadowColorF(0x20123456);
    EXPECT_EQ(page.changes, 0);

    EXPECT_EQ(Text(page.frame.ESize), u"25");
    EXPECT_EQ(page.frame.TBSize.Position(), 25);
    EXPECT_EQ(Text(page.frame.EInnerShift), u"7");
    EXPECT_EQ(Text(page.frame.ESigmoid), u"90");
    EXPECT_EQ(Text(page.frame.EShowDelay), u"1200");
    EXPECT_EQ(Text(page.frame.EShowDuration), u"0");
    EXPECT_EQ(page.frame.CBShadowMode.ItemIndex(), 1);
    // The swatch holds a colour reference, the bar the alpha.
    EXPECT_EQ(page.frame.ShapeShadow.Color(), 0x004080FFu);
    EXPECT_EQ(page.frame.TBShadow.Position(), 128);
    EXPECT_EQ(Text(page.frame.EShadow), u"128");
    EXPECT_EQ(page.frame.ShadowColor(), 0x80FF8040u);
    EXPECT_EQ(page.frame.ShadowColorF(), 0x20123456u);

    // The first thing the user does is reported.
    PressKey(page.frame.TBSize.Handle(), VK_RIGHT);
    EXPECT_EQ(page.frame.ShadowSize(), 26);
    EXPECT_EQ(Text(page.frame.ESize), u"26");
    EXPECT_EQ(page.changes, 1);
}

struct ClampCase {
    const char* name;
    void (sombrix::TFrameProperty_Shadow::*write)(int);
    int (sombrix::TFrameProperty_Shadow::*read)() const;
    ui::Edit sombrix::TFrameProperty_Shadow::*edit;
    int written;
    int shown;
    const char16_t* shown_text;
    friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }
};

class ShadowPageClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ShadowPageClamps, AValueOutsideItsBarShowsTheBarsLimitInTheEditToo) {
    const ClampCase& c = GetParam();
    ShadowPage page;
    (page.frame.*c.write)(c.written);
    EXPECT_EQ((page.frame.*c.read)(), c.shown);
    EXPECT_EQ(Text(page.frame.*c.edit), c.shown_text);
    EXPECT_EQ(page.changes, 0);
}

using Page_ = sombrix::TFrameProperty_Shadow;
INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowPageClamps,
    ::testing::Values(ClampCase{"size 99", &Page_::SetShadowSize, &Page_::ShadowSize, &Page_::ESize, 99, 50, u"50"},
                      ClampCase{"size 1", &Page_::SetShadowSize, &Page_::ShadowSize, &Page_::ESize, 1, 2, u"2"},
                      ClampCase{"inner shift -4", &Page_::SetInnerShift, &Page_::InnerShift, &Page_::EInnerShift,
                                -4, 0, u"0"},
                      ClampCase{"sigmoid 0", &Page_::SetSigmoid, &Page_::Sigmoid, &Page_::ESigmoid, 0, 1, u"1"},
                      ClampCase{"delay 9000", &Page_::SetShowDelay, &Page_::ShowDelay, &Page_::EShowDelay, 9000,
                                5000, u"5000"}));

TEST(ShadowPage, TypingIntoAnEditMovesItsBarAndAnEmptiedEditGetsTheBarsValueBack) {
    ShadowPage page;
    ui::Edit& edit = page.frame.ESize;
    SelectAll(edit);
    TypeText(edit.Handle(), u"3");  // "3": the bar moves to 3
    EXPECT_EQ(page.frame.ShadowSize(), 3);
    TypeText(edit.Handle(), u"2");  // "32"
    EXPECT_EQ(page.frame.ShadowSize(), 32);
    EXPECT_EQ(Text(edit), u"32");
    EXPECT_EQ(edit.SelStart(), 2);
    EXPECT_EQ(page.changes, 2);

    // Past the bar's end: the bar stops at 50 and the edit follows it.
    TypeText(edit.Handle(), u"7");
    EXPECT_EQ(page.frame.ShadowSize(), 50);
    EXPECT_EQ(Text(edit), u"50");

    // Emptied: the bar keeps its value and the edit shows it again at once.
    const int before = page.changes;
    SelectAll(edit);
    PressKey(edit.Handle(), VK_DELETE);
    EXPECT_EQ(Text(edit), u"50");
    EXPECT_EQ(page.frame.ShadowSize(), 50);
    EXPECT_EQ(page.changes, before);
}

TEST(ShadowPage, OnlyAStyleTheUserPicksIsReportedAndAnUnknownModeSelectsNothing) {
    ShadowPage page;
    page.frame.SetShadowMode(5);
    EXPECT_EQ(page.frame.ShadowMode(), -1);
    EXPECT_EQ(page.changes, 0);

    page.frame.SetShadowMode(2);
    PressKey(page.frame.CBShadowMode.Handle(), VK_UP);
    EXPECT_EQ(page.frame.ShadowMode(), 1);
    EXPECT_EQ(page.changes, 1);
}

TEST(ShadowPage, ResetRestoresTheDefaultsAndTheWhiteSampleBackgroundAtOnce) {
    ShadowPage page;
    page.sample_back_color = 0xFF102030;
    page.frame.SetShadowSize(40);
    page.frame.SetShadowMode(0);
    page.frame.SetShadowColorF(0xFF0000FF);
    page.frame.SetShowDelay(5000);

    ::SendMessageW(page.frame.BtnReset.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(page.frame.Values(), core::ShadowPageValues());
    EXPECT_EQ(Text(page.frame.ESize), u"18");
    EXPECT_EQ(Text(page.frame.EShadowF), u"128");
    EXPECT_EQ(page.sample_back_color, 0xFFFFFFFFu);
    EXPECT_EQ(page.changes, 1);
}

// What the sample shows on screen, 0x00RRGGBB.
std::uint32_t SamplePixel(const ui::PaintBox& box, int x, int y) {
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
    controltest::Click(page.frame.PBSample.Handle(), 40, 20);
    ASSERT_TRUE(driver.Found());
    EXPECT_EQ(shown_red, L"255");
    EXPECT_EQ(page.sample_back_color, 0xFF0080FFu);
    EXPECT_EQ(page.changes, 1);

    // Right of the shadow the background shows, inside the black frame.
    testsupport::PumpMessages(std::chrono::milliseconds(200));
    EXPECT_EQ(SamplePixel(page.frame.PBSample, 75, 25), 0x0080FFu);
    EXPECT_EQ(SamplePixel(page.frame.PBSample, 0, 0), 0x000000u);
    // The window piece at the left is light grey.
    EXPECT_EQ(SamplePixel(page.frame.PBSample, 5, 25), 0xEBEBEBu);
}

TEST(ShadowPage, ACancelledColourPickChangesNothing) {
    ShadowPage page;
    testsupport::DialogDriver driver(L"#32770", page.form.Handle(), [&](HWND dialog) {
        ::SetWindowTextW(::GetDlgItem(dialog, COLOR_RED), L"200");
        ::SendMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    controltest::Click(page.frame.ShapeShadowF.Handle(), 5, 5);
    ASSERT_TRUE(driver.Found());
    EXPECT_EQ(page.frame.ShadowColorF(), 0x80000000u);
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
    controltest::Click(page.frame.ShapeShadowF.Handle(), 5, 5);
    ASSERT_TRUE(driver.Found());
    EXPECT_EQ(page.frame.ShadowColorF(), 0x80FF0000u);
    EXPECT_EQ(page.changes, 1);
}

}  // namespace
