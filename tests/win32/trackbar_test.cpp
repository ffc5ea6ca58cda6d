/*
 * Drives a real trackbar control on a test form and checks where its position ends up and whether
 * OnChange ran. Positions set from code, range changes, keys and a mouse click all go through the
 * same recorder, which is attached after the starting position is set so that the setup itself is
 * not recorded.
 */
#include "win32/trackbar.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "control_test_form.h"

namespace {

using controltest::PressKey;
using TrackBar = controltest::ControlOnPage<ui::TrackBar>;

// The handler keeps this object's address and the bar's, so neither may be moved or destroyed
// while the bar can still report a change.
struct Moves {
    std::vector<int> seen;  // the position each OnChange saw
    void Attach(ui::TrackBar& bar) {
        bar.OnChange = [this, &bar] { seen.push_back(bar.Position()); };
    }
};

TEST_F(TrackBar, PositionFromCodeIsClampedAndReportedOnlyWhenItMoves) {
    control.SetBounds(10, 10, 200, 30);
    control.SetRange(2, 50);
    control.SetPosition(18);
    Moves moves;
    moves.Attach(control);

    struct Step {
        int set;
        int position;
        bool reported;
    };
    // The steps run in order, each from the position the last one left: 18 goes to 50 for 99,
    // stays there for 50 and 1000, then drops to 2 for 1.
    const Step steps[] = {
        {99, 50, true}, {50, 50, false}, {1000, 50, false}, {1, 2, true}, {-7, 2, false}, {2, 2, false}, {30, 30, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.set);
        moves.seen.clear();
        control.SetPosition(step.set);
        EXPECT_EQ(control.Position(), step.position);
        // Comparing the whole list also catches a move that is reported twice.
        EXPECT_EQ(moves.seen, step.reported ? std::vector<int>{step.position} : std::vector<int>{});
    }
}

TEST_F(TrackBar, NarrowerRangeClampsThePositionAsAMoveFromCode) {
    control.SetRange(0, 5000);
    control.SetPosition(4000);
    Moves moves;
    moves.Attach(control);
    // 4000 lies outside the new range, so the bar must come down to 255 and report it once.
    control.SetRange(0, 255);
    EXPECT_EQ(control.Position(), 255);
    EXPECT_EQ(moves.seen, std::vector<int>{255});
    moves.seen.clear();
    control.SetRange(100, 50);  // a max below the min is the min
    EXPECT_EQ(control.Min(), 100);
    EXPECT_EQ(control.Max(), 100);
    EXPECT_EQ(moves.seen, std::vector<int>{100});
}

TEST_F(TrackBar, KeysOnTheFocusedBarMoveItAndRunOnChange) {
    control.SetBounds(10, 10, 300, 30);
    control.SetRange(0, 5000);
    control.SetPageSize(100);
    control.SetPosition(300);
    Moves moves;
    moves.Attach(control);

    struct Key {
        UINT vk;
        int position;
        bool reported;
    };
    // Each key starts where the last one ended. An arrow moves by 1 and a page key by the page
    // size of 100, with Page Down going up in value; an arrow at either end moves nothing and must
    // stay silent.
    const Key keys[] = {
        {VK_RIGHT, 301, true}, {VK_LEFT, 300, true},    {VK_NEXT, 400, true}, {VK_PRIOR, 300, true},
        {VK_END, 5000, true},  {VK_RIGHT, 5000, false}, {VK_HOME, 0, true},   {VK_LEFT, 0, false},
    };
    for (const Key& key : keys) {
        SCOPED_TRACE(key.vk);
        moves.seen.clear();
        PressKey(control.Handle(), key.vk);
        EXPECT_EQ(control.Position(), key.position);
        EXPECT_EQ(moves.seen, key.reported ? std::vector<int>{key.position} : std::vector<int>{});
    }
}

TEST_F(TrackBar, ClickBesideTheThumbMovesItByAPage) {
    control.SetBounds(10, 10, 300, 30);
    control.SetRange(0, 255);
    control.SetPageSize(32);
    Moves moves;
    moves.Attach(control);
    RECT channel{};
    ::SendMessageW(control.Handle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // The click lands near the channel's right end while the thumb is at 0, so one page gives 32,
    // not the value under the pointer.
    controltest::Click(control.Handle(), channel.right - 5, (channel.top + channel.bottom) / 2);
    EXPECT_EQ(control.Position(), 32);
    EXPECT_EQ(moves.seen, std::vector<int>{32});
}

TEST_F(TrackBar, TickMarksFollowTheFrequency) {
    control.SetBounds(10, 10, 300, 30);
    control.SetRange(0, 255);
    control.SetTickFrequency(32);
    std::vector<int> ticks;
    const int count = static_cast<int>(::SendMessageW(control.Handle(), TBM_GETNUMTICS, 0, 0));
    // The count includes both ends: 9 here, which leaves indexes 0 to 6.
    for (int i = 0; i < count - 2; ++i) {  // the two ends have no index
        ticks.push_back(static_cast<int>(::SendMessageW(control.Handle(), TBM_GETTIC, i, 0)));
    }
    EXPECT_EQ(ticks, (std::vector<int>{32, 64, 96, 128, 160, 192, 224}));
}

}  // namespace
