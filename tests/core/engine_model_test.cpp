// The engine's own loop over the model of real Windows: what a user sees
// (strips that follow, strips that go) and what the machine pays for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "core/text_compare.h"
#include "tests/core/windows_model.h"

namespace core {
namespace {

constexpr std::uint32_t kSizable = 0x14CF0000;
// Times in these tests are in microseconds. The pacer and the PassTiming values count in
// milliseconds, hence the divisions and multiplications by kMs.
constexpr std::int64_t kMs = 1000;
constexpr std::int64_t kSecond = 1000 * kMs;

// Holds a simulated desktop, settings at their defaults and the model that runs on both. The model
// is null until Start is called, so each test calls that first.
class EngineModelTest : public testing::Test {
protected:
    EngineModelTest() : settings(CompareTextOrdinalIgnoreCase) { SetDefaultSettings(settings); }

    // Sets up the windows and the foreground before the model is built. Each window lies 50 to the
    // right of and below the one before, so they overlap: window 3 spans 150 to 550 across and 150
    // to 450 down.
    void Start(WaitClock clock, int windows = 5) {
        for (int i = 0; i < windows; ++i) {
            const std::int32_t x = 50 * i;
            desktop.AddWindow({.Handle = Window(i),
                               .ClassName = u"Notepad",
                               .Style = kSizable,
                               .WindowRect = {x, x, x + 400, x + 300},
                               .ClientRect = {0, 0, 384, 261}});
        }
        desktop.SetForeground(Window(0));
        model = std::make_unique<WindowsModel>(desktop, settings, clock);
    }
    static WindowHandle Window(int i) { return 0x1000 + static_cast<WindowHandle>(i); }

    bool Tracked(WindowHandle window) {
        std::size_t at = 0;
        return model->List().Find(window, at);
    }
    // The range includes from and excludes to, so a caller who wants a pass at exactly t counted
    // gives t + 1.
    std::size_t PassesBetween(std::int64_t from, std::int64_t to) {
        const auto& passes = model->PassTimesUs();
        return static_cast<std::size_t>(
            std::count_if(passes.begin(), passes.end(), [&](std::int64_t t) { return t >= from && t < to; }));
    }

    SimDesktop desktop;
    ShadowSettings settings;
    // Declared last and so destroyed first, while the desktop and the settings it was built on
    // still exist.
    std::unique_ptr<WindowsModel> model;
};

TEST_F(EngineModelTest, OtherProgramsTooltipsAndTheCursorLeaveAStillDesktopStill) {
    Start(WaitClock::Ticks);
    model->MoveCursor(0, 6 * kSecond);
    model->ShowTooltips(0, 6 * kSecond, 5);
    model->Run(2 * kSecond);
    const int placements = desktop.Counters().Placements;
    model->Run(6 * kSecond);
    EXPECT_EQ(desktop.Counters().Placements, placements);
    EXPECT_TRUE(model->Pacer().TrustsEvents(model->NowUs() / kMs)) << "the system announces shows and hides";
    EXPECT_EQ(model->Pacer().PassInterval(model->NowUs() / kMs), PassTiming{}.TrustedPassInterval);
    EXPECT_LE(PassesBetween(2 * kSecond, 6 * kSecond), 4u * 2) << "only the net's passes run, about one a second";
}

TEST_F(EngineModelTest, ABackgroundWindowsLateDestroyEventTakesItsStripsAtOnce) {
    Start(WaitClock::Ticks);
    model->ShowTooltips(0, 4 * kSecond, 5);  // so that events are trusted
    model->Run(2 * kSecond);
    ASSERT_TRUE(Tracked(Window(3)));
    const std::int64_t closed = 2 * kSecond + 7 * kMs;
    model->At(closed, [&] { model->Close(Window(3)); });  // its events come once it has gone
    std::int64_t gone_at = -1;
    model->AfterPass = [&] {
        if (gone_at < 0 && model->NowUs() >= closed && !Tracked(Window(3))) {
            gone_at = model->NowUs();
        }
    };
    model->Run(3 * kSecond);
    ASSERT_GE(gone_at, 0);
    EXPECT_LE(gone_at - closed, 16 * kMs) << "within a frame, not at the next still pass";
    EXPECT_EQ(PassesBetween(closed, gone_at + 1), 1u);
}

TEST_F(EngineModelTest, ADragIsFollowedOncePerFrame) {
    Start(WaitClock::Ticks);
    model->MoveCursor(0, 5 * kSecond);
    const std::int64_t start = 2 * kSecond + 3 * kMs;
    const std::int64_t end = start + kSecond;
    model->Drag(Window(0), start, end);
    model->Run(end + kSecond);
    std::vector<std::int64_t> passes;
    for (const std::int64_t t : model->PassTimesUs()) {
        if (t > start && t <= end + 20 * kMs) {
            passes.push_back(t);
        }
    }
    ASSERT_GT(passes.size(), 50u);
    for (std::size_t i = 1; i < passes.size(); ++i) {
        const std::int64_t gap = passes[i] - passes[i - 1];
        EXPECT_GE(gap, 16 * kMs) << "two passes in one frame at " << passes[i];
        EXPECT_LE(gap, 17 * kMs) << "a frame without a pass at " << passes[i];
    }
    // The last move is placed too.
    const Rect& rect = desktop.Window(Window(0)).WindowRect;
    const ShadowStrip* top = nullptr;
    std::size_t at = 0;
    ASSERT_TRUE(model->List().Find(Window(0), at));
    top = model->List().GetVisibleWindowItem(at).FormShadow(StripSide::Top);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(desktop.Window(top->Handle()).WindowRect.left,
              rect.left + static_cast<std::int32_t>(settings.InnerShift - settings.ShadowSize));
}

TEST_F(EngineModelTest, WithoutEventsTheEngineStillSeesTheFocusAtOnceAndTheRestByItsStillPasses) {
    Start(WaitClock::Exact);  // Wine: exact waits, no foreground or show events
    model->Run(2 * kSecond);
    const std::int64_t focus = 2 * kSecond + 1 * kMs;
    model->At(focus, [&] { desktop.SetForeground(Window(2)); });
    const std::int64_t moved = 2500 * kMs;
    // Changes the rectangle directly and raises no event. The window is not the foreground one
    // either, so it is left to a still pass to find the move.
    model->At(moved, [&] { desktop.Window(Window(4)).WindowRect.left += 20; });
    model->Run(3 * kSecond);
    const auto& passes = model->PassTimesUs();
    // Gives the wait from t to the first pass at or after it. lower_bound needs the times in
    // rising order, and there must be such a pass, as the result is read without a check; the run
    // goes on half a second after the later change.
    const auto after = [&](std::int64_t t) { return *std::lower_bound(passes.begin(), passes.end(), t) - t; };
    // Seen by the next look, and passed at once.
    EXPECT_LE(after(focus), (PassTiming{}.LookInterval + 1) * kMs);
    EXPECT_LE(after(moved), PassTiming{}.StillPassInterval * kMs);
}

// A game comes to the front and covers the screen for ten seconds, then
// the user switches to another window. Meanwhile no strip shows, no pass
// runs and the engine only wakes now and then to look; after it the shadows
// are back at once, as they were, without a new fade.
struct FullScreenCase {
    const char* label;
    WaitClock clock;
    bool announced;  // the system raises foreground events, and others
    std::int64_t back_within_us;
};

void PrintTo(const FullScreenCase& c, std::ostream* os) {
    *os << c.label;
}

class EngineModelFullScreen : public EngineModelTest, public testing::WithParamInterface<FullScreenCase> {};

TEST_P(EngineModelFullScreen, AProgramInFrontOnTheWholeScreenStillsTheEngineUntilItLeaves) {
    const FullScreenCase& c = GetParam();
    settings.PauseFullScreen = true;
    Start(c.clock);
    constexpr WindowHandle kGame = 0x2000;
    constexpr std::int64_t kIn = 2 * kSecond + 3 * kMs;
    constexpr std::int64_t kOut = 12 * kSecond + 7 * kMs;
    if (c.announced) {
        model->MoveCursor(0, kOut + kSecond);
        model->ShowTooltips(0, kOut + kSecond, 5);
    }
    const auto activate = [&](WindowHandle window) {
        if (c.announced) {
            model->Activate(window);
        } else {
            desktop.Raise(window);
            desktop.SetForeground(window);
        }
    };
    model->At(kIn, [&] {
        desktop.AddWindowOnTop({.Handle = kGame,
                                .ClassName = u"GameWindow",
                                .Style = 0x96000000,
                                .WindowRect = {0, 0, 1920, 1080},
                                .ClientRect = {0, 0, 1920, 1080}});
        if (c.announced) {
            model->Raise(winevent::ObjectCreate, kGame);
            model->Raise(winevent::ObjectShow, kGame);
        }
        activate(kGame);
    });
    model->At(kOut, [&] { activate(Window(2)); });
    std::int64_t back_at = -1;
    model->AfterPass = [&] {
        if (back_at < 0 && model->NowUs() >= kOut && !model->List().PausedFor()) {
            back_at = model->NowUs();
        }
    };
    model->Run(kIn + kSecond);
    for (const WindowHandle strip : desktop.Strips()) {
        EXPECT_FALSE(desktop.IsShown(strip)) << "strip " << strip << " with the game in front";
    }
    const SimCounters before = desktop.Counters();
    const int wakeups = model->EngineWakeups();
    const std::size_t passes = PassesBetween(0, kIn + kSecond);
    model->Run(kOut - 1);
    const double seconds = static_cast<double>(kOut - 1 - kIn - kSecond) / kSecond;
    EXPECT_EQ(model->PassTimesUs().size(), passes) << "no pass while the game is in front";
    EXPECT_LE(model->EngineWakeups() - wakeups, seconds * (kSecond / (PassTiming{}.PausedLookInterval * kMs)) + 2)
        << "one look each interval (and the wait the run ends in), nothing more";

    model->Run(kOut + kSecond);
    ASSERT_GE(back_at, 0) << "the shadows never came back";
    EXPECT_LE(back_at - kOut, c.back_within_us);
    for (int i = 0; i < 5; ++i) {
        std::size_t at = 0;
        ASSERT_TRUE(model->List().Find(Window(i), at));
        for (const StripSide side : kStripSides) {
            const ShadowStrip* strip = model->List().GetVisibleWindowItem(at).FormShadow(side);
            ASSERT_NE(strip, nullptr);
            EXPECT_TRUE(desktop.IsShown(strip->Handle())) << "window " << i;
        }
    }
    EXPECT_EQ(desktop.Counters().StripsCreated, before.StripsCreated);
    EXPECT_EQ(desktop.Counters().FadesStarted, before.FadesStarted) << "back as they were, not faded in anew";
}

// One look interval, and a tick of rounding and a millisecond of the
// engine's clock over it, where only the looks see the switch.
INSTANTIATE_TEST_SUITE_P(
    FullScreen, EngineModelFullScreen,
    testing::Values(FullScreenCase{"wine_seen_by_a_look", WaitClock::Exact, false,
                                   (PassTiming{}.PausedLookInterval + 1) * kMs},
                    FullScreenCase{"windows_unannounced_seen_by_a_look", WaitClock::Ticks, false,
                                   PassTiming{}.PausedLookInterval * kMs + WindowsModel::kTickUs + kMs},
                    FullScreenCase{"windows_announced_at_once", WaitClock::Ticks, true, 2 * kMs}),
    [](const testing::TestParamInfo<FullScreenCase>& info) { return info.param.label; });

// How soon the user sees a click on another window: the new foreground
// window's shadow takes the focused colour. Without the system's events that
// is the look at the foreground window: every 5 ms under Wine, at every timer
// tick on Windows; with them, the pass for the event, within a frame. One
// moment proves little (a look or a still pass may just happen to fall
// there), so the focus moves many times over a long span, at a phase that
// sweeps the look and the tick.
struct FocusCase {
    const char* label;
    WaitClock clock;
    bool announced;  // the system raises foreground events, and others, so events are trusted
    std::int64_t within_us;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.label;
}

class EngineModelFocus : public EngineModelTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(EngineModelFocus, EveryFocusChangeIsShownWithinItsBound) {
    const FocusCase& c = GetParam();
    constexpr int kWindows = 5;
    Start(c.clock, kWindows);
    constexpr int kChanges = 16;
    constexpr std::int64_t kFirst = 2 * kSecond;
    // Over a second apart, so each change meets a desktop that is still again;
    // 1.3 ms past a multiple of 5 ms and 1.825 ms short of one of the tick, so
    // the changes fall at every phase of both.
    constexpr std::int64_t kGap = 1201300;
    constexpr std::int64_t kEnd = kFirst + kChanges * kGap;
    if (c.announced) {
        model->ShowTooltips(0, kEnd, 5);
    }
    const auto focus_of = [](int k) { return Window((k + 1) % kWindows); };
    std::vector<std::int64_t> shown_after(kChanges, -1);
    int pending = -1;
    std::int64_t pending_since = 0;
    for (int k = 0; k < kChanges; ++k) {
        const std::int64_t at = kFirst + k * kGap;
        model->At(at, [&, k, at] {
            desktop.SetForeground(focus_of(k));
            if (c.announced) {
                model->Raise(winevent::SystemForeground, focus_of(k));
            }
            pending = k;
            pending_since = at;
        });
    }
    model->AfterPass = [&] {
        std::size_t at = 0;
        if (pending >= 0 && model->List().Find(focus_of(pending), at) &&
            model->List().GetVisibleWindowItem(at).Focused()) {
            shown_after[pending] = model->NowUs() - pending_since;
            pending = -1;
        }
    };
    model->Run(kEnd);
    ASSERT_EQ(model->Pacer().TrustsEvents(model->NowUs() / kMs), c.announced) << "the path this case is about";
    for (int k = 0; k < kChanges; ++k) {
        const std::int64_t at = kFirst + k * kGap;
        EXPECT_GE(shown_after[k], 0) << "the focus change at " << at << " us was never shown";
        EXPECT_LE(shown_after[k], c.within_us) << "the focus change at " << at << " us";
    }
}

// The bounds carry one millisecond more: the engine's clock counts whole ones.
INSTANTIATE_TEST_SUITE_P(Focus, EngineModelFocus,
                         testing::Values(FocusCase{"wine_looks_every_5ms", WaitClock::Exact, false, 6 * kMs},
                                         FocusCase{"windows_unannounced_looks_every_tick", WaitClock::Ticks, false,
                                                   WindowsModel::kTickUs + kMs},
                                         FocusCase{"windows_announced_within_a_frame", WaitClock::Ticks, true,
                                                   17 * kMs}),
                         [](const testing::TestParamInfo<FocusCase>& info) { return info.param.label; });

}  // namespace
}  // namespace core
