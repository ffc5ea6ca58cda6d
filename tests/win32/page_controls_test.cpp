// The controls together on a page: the form's font, the way Tab goes through
// them, and a group box holding controls as a panel does.
#include <gtest/gtest.h>

#include <vector>

#include "control_test_form.h"
#include "win32/check_box.h"
#include "win32/color_swatch.h"
#include "win32/combo_box.h"
#include "win32/edit.h"
#include "win32/font.h"
#include "win32/group_box.h"
#include "win32/label.h"
#include "win32/memo.h"
#include "win32/paint_box.h"
#include "win32/trackbar.h"
#include "win32/window_enum.h"

namespace {

using controltest::Page;

// Asks the control itself through WM_GETFONT, so the answer is the font it really uses.
HFONT FontOf(const ui::Window& control) {
    return reinterpret_cast<HFONT>(::SendMessageW(control.Handle(), WM_GETFONT, 0, 0));
}

// Checks the shared font first, then gives two controls their own and sends the form's font round
// again.
TEST(PageControls, TextControlsTakeTheFormsFontAndOwnFontsStay) {
    Page page;
    ui::GroupBox group;
    group.Create(page.Parent());
    ui::Label label;
    // Created inside the group box, so the form's font has to reach it through another control.
    label.Create(group.Handle(), u"サイズ");
    ui::Label title;
    title.Create(page.Parent(), u"Sombrix 32bit");
    ui::Edit edit;
    edit.Create(page.Parent(), u"18");
    ui::Memo notes;
    notes.Create(page.Parent(), ui::MemoScrollBars::kVertical);
    ui::ComboBox combo;
    combo.Create(page.Parent());
    ui::CheckBox box;
    box.Create(group.Handle(), u"ロック");

    ASSERT_NE(page.form.Font(), nullptr);
    for (const ui::Window* control :
         std::initializer_list<const ui::Window*>{&group, &label, &title, &edit, &notes, &combo, &box}) {
        EXPECT_EQ(FontOf(*control), page.form.Font());
    }

    // Seven units off the form's height, so the own font cannot be mistaken for the form's.
    title.SetOwnFont(ui::CreateResizedFont(page.form.Font(), ui::FontHeight(page.form.Font()) + 7));
    notes.SetOwnFont(ui::CreateFontOfHeight(u"ＭＳ Ｐゴシック", 16));
    // The handles are kept, as the check after the second round is for the very same fonts and not
    // just for equal heights.
    const HFONT title_font = FontOf(title);
    const HFONT notes_font = FontOf(notes);
    EXPECT_EQ(ui::FontHeight(title_font), ui::FontHeight(page.form.Font()) + 7);
    EXPECT_EQ(ui::FontHeight(notes_font), 16);
    // The form hands its font to every control again (after a DPI change).
    ui::ForEachChildWindow(page.form.Handle(), [&](HWND child) {
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(page.form.Font()), TRUE);
        // Goes on to the next control; false would end the round early.
        return true;
    });
    EXPECT_EQ(FontOf(title), title_font);
    EXPECT_EQ(FontOf(notes), notes_font);
    // A control without its own font still follows the form.
    EXPECT_EQ(FontOf(label), page.form.Font());
}

// The label, the group box and the paint box are created among the others but must be passed over.
TEST(PageControls, TabReachesEveryInputControlInOrderAndLeavesTheMemo) {
    Page page;
    ui::Label label;
    label.Create(page.Parent(), u"サイズ");
    ui::Edit edit;
    edit.Create(page.Parent(), u"18");
    ui::TrackBar bar;
    bar.Create(page.Parent());
    ui::ComboBox combo;
    combo.Create(page.Parent());
    ui::GroupBox group;
    group.Create(page.Parent(), u"ルール");
    ui::Memo memo;
    memo.Create(group.Handle());
    ui::CheckBox box;
    box.Create(group.Handle(), u"ロック");
    ui::PaintBox sample;  // a plain paint box is no stop
    sample.Create(page.Parent());
    ui::ColorSwatch swatch;
    swatch.Create(page.Parent());
    int y = 0;
    // Stacks the controls so that none overlap. The group box gets 120 units of height instead of
    // 24, to hold the memo and the check box.
    for (ui::Window* w : std::initializer_list<ui::Window*>{&label, &edit, &bar, &combo, &group, &sample, &swatch}) {
        w->SetBounds(10, y, 200, w == &group ? 120 : 24);
        y += w == &group ? 130 : 30;
    }
    // These two are placed relative to the group box, their parent.
    memo.SetBounds(10, 20, 150, 60);
    box.SetBounds(10, 90, 100, 24);

    // The controls in the group come between those created before and after it. The edit stands at
    // both ends, so the last Tab must wrap round to the start.
    const std::vector<HWND> order = {edit.Handle(), bar.Handle(),    combo.Handle(), memo.Handle(),
                                     box.Handle(),  swatch.Handle(), edit.Handle()};
    ::SetFocus(edit.Handle());
    std::vector<HWND> visited = {::GetFocus()};
    // Starts at 1 because the focus set above is already the first entry: six presses for seven
    // entries.
    for (size_t i = 1; i < order.size(); ++i) {
        controltest::PressTab(page.form.Handle());
        visited.push_back(::GetFocus());
    }
    EXPECT_EQ(visited, order);
    EXPECT_EQ(memo.Text(), u"");  // Tab moved on rather than going into the text
}

// Windows sends the notifications of a control to its parent, here the group box. Unless the group
// hands them on, none of the handlers below would run.
TEST(PageControls, GroupBoxPassesNotificationsToItsControls) {
    Page page;
    ui::GroupBox group;
    group.Create(page.Parent());
    group.SetBounds(5, 5, 380, 300);
    ui::CheckBox box;
    box.Create(group.Handle(), u"自動更新チェック");
    box.SetBounds(10, 20, 200, 24);
    ui::TrackBar bar;
    bar.Create(group.Handle());
    bar.SetBounds(10, 50, 200, 30);
    ui::Edit edit;
    edit.Create(group.Handle());
    edit.SetBounds(10, 90, 60, 24);
    ui::ComboBox combo;
    combo.Create(group.Handle());
    combo.SetBounds(10, 120, 130, 24);
    // The list needs entries, or the Down key would have nothing to change to.
    combo.SetItems({u"単色", u"線形"});
    int events = 0;
    box.OnClick = [&] { ++events; };
    bar.OnChange = [&] { ++events; };
    edit.OnChange = [&] { ++events; };
    combo.OnChange = [&] { ++events; };
    controltest::Click(box.Handle(), 5, 5);
    controltest::PressKey(bar.Handle(), VK_RIGHT);
    controltest::TypeText(edit.Handle(), u"7");
    controltest::PressKey(combo.Handle(), VK_DOWN);
    // One event from each of the four controls; a control that stays silent or reports twice
    // changes the sum.
    EXPECT_EQ(events, 4);
    // The click also did its normal work and did not just raise the event.
    EXPECT_TRUE(box.Checked());
}

}  // namespace
