#include "core/pass_pacer.h"

#include <gtest/gtest.h>

#include "core/window_event.h"

namespace core {
namespace {

constexpr Rect kPlace{0, 0, 100, 100};

// A pacer after its first pass at `at`, which made the strips.
PassPacer Started(std::int64_t at = 0) {
    // Leaves window 7 at kPlace as the last sight, which later looks are compared with, and a last
    // pass that changed something. Tests that need a still pacer therefore report an unchanged
    // pass at 2000 first.
    PassPacer pacer;
    EXPECT_TRUE(pacer.LookDue(at));
    pacer.Looked(at, 7, kPlace);
    EXPECT_TRUE(pacer.PassDue(at)) << "the first pass runs at once";
    pacer.PassDone(at, true);
    return pacer;
}

TEST(PassPacer, NewsRunsAPassWithinAFrameAndNeverTwoInOne) {
    PassPacer pacer = Started();
    pacer.PassDone(2000, false);
    pacer.Heard(news::Location);
    EXPECT_FALSE(pacer.PassDue(2001)) << "the last pass was a millisecond ago";
    // A frame is 16 ms: after the pass at 2000 the next may run at 2016, so 15 ms are left at
    // 2001.
    EXPECT_EQ(pacer.NextWait(2001), (EngineWait{15, true})) << "waits for the frame, on time";
    EXPECT_TRUE(pacer.PassDue(2016));
    pacer.PassDone(2016, true);
    EXPECT_EQ(pacer.NextWait(2016).Precise, false) << "nothing owed: an ordinary wait";

    pacer.Heard(news::Foreground);
    EXPECT_TRUE(pacer.PassDue(2500)) << "long after the last pass: at once";
}

TEST(PassPacer, OnlyAPassThatChangedSomethingKeepsItBusy) {
    PassPacer pacer = Started();
    struct Case {
        const char* name;
        bool changed;
        std::int64_t interval_after;
    };
    const std::int64_t still = PassTiming{}.StillPassInterval;
    for (const Case c : {Case{"a pass that found nothing", false, still}, Case{"a pass that placed strips", true, 16}}) {
        SCOPED_TRACE(c.name);
        PassPacer p = pacer;
        p.PassDone(3000, false);  // still by now
        p.Heard(news::Change);
        ASSERT_TRUE(p.PassDue(3100));
        p.PassDone(3100, c.changed);
        EXPECT_EQ(p.PassInterval(3200), c.interval_after);
        EXPECT_EQ(p.PassInterval(4100), still) << "a second later all is still again";
    }
}

TEST(PassPacer, LooksAtTheForegroundWindowOnlyWhileEventsCannotBeTrusted) {
    PassPacer pacer = Started();
    pacer.PassDone(2000, false);
    EXPECT_TRUE(pacer.LookDue(2005));
    EXPECT_LE(pacer.NextWait(2000).Ms, PassTiming{}.LookInterval) << "Wine reports no focus change: look often";

    pacer.Heard(news::Delivered);
    EXPECT_TRUE(pacer.TrustsEvents(2001));
    EXPECT_FALSE(pacer.LookDue(2010));
    EXPECT_EQ(pacer.NextWait(2000), (EngineWait{1000, false})) << "the net's next pass, or an event";

    // A change that no event announced: the events miss something here, so look again.
    ASSERT_FALSE(pacer.PassDue(2900));
    ASSERT_TRUE(pacer.PassDue(3000));
    pacer.PassDone(3000, true);
    EXPECT_FALSE(pacer.TrustsEvents(3001));
    EXPECT_TRUE(pacer.LookDue(3006));
    EXPECT_EQ(pacer.PassInterval(3001), 16) << "and pass often while it lasts";
    EXPECT_TRUE(pacer.TrustsEvents(4000)) << "a still second later, trusted again";

    // An announced change keeps the trust, and needs no passes after it:
    // the next change will be announced too.
    pacer.Heard(news::Change);
    ASSERT_TRUE(pacer.PassDue(4100));
    pacer.PassDone(4100, true);
    EXPECT_TRUE(pacer.TrustsEvents(4101));
    EXPECT_EQ(pacer.PassInterval(4101), 1000);
    EXPECT_EQ(pacer.NextWait(4101), (EngineWait{999, false}));
}

// A program that changes its window once a second in a way no event tells
// (a restyle): looking at the foreground window for it once shows the looks
// cannot see it, and the engine does not look for it again every second.
TEST(PassPacer, LooksThatSawNothingAreNotTurnedOnAgainForTheSameKindOfChange) {
    PassPacer pacer = Started();
    pacer.Heard(news::Delivered);
    std::int64_t last_pass = 0;
    const auto wakeups_over = [&](std::int64_t from, std::int64_t to) {
        int wakeups = 0;
        for (std::int64_t now = from; now < to; ++wakeups) {
            if (pacer.LookDue(now)) {
                pacer.Looked(now, 7, pacer.RectDue(now, 7) ? std::optional<Rect>(kPlace) : std::nullopt);
            }
            if (pacer.PassDue(now)) {
                // A restyle at every whole second: the pass after it finds it.
                pacer.PassDone(now, now / 1000 > last_pass / 1000);
                last_pass = now;
            }
            now += pacer.NextWait(now).Ms;
        }
        return wakeups;
    };
    EXPECT_GE(wakeups_over(2000, 4000), 150) << "the first such change: a second of looks";
    EXPECT_LE(wakeups_over(4000, 24000), 20 * 3) << "looking again every second: 200 wake-ups a second";
    EXPECT_TRUE(pacer.TrustsEvents(24000));
    EXPECT_GE(wakeups_over(24000, 40000), 150) << "half a minute on, tried once more: it may be another kind";
}

// At once, even within the frame of the last pass: looks come at most every
// RectInterval, and Wine announces nothing else.
TEST(PassPacer, ALookThatSeesTheFocusOrThePlaceChangeRunsAPassAtOnce) {
    struct Case {
        const char* name;
        WindowHandle foreground;
        std::optional<Rect> rect;
        bool owed;
    };
    // A missing rectangle means it was not read, not that the window moved, so alone it owes no
    // pass.
    const Case cases[] = {
        {"nothing changed", 7, kPlace, false},
        {"a look without the rectangle", 7, std::nullopt, false},
        {"moved", 7, Rect{3, 0, 103, 100}, true},
        {"another window has the focus", 8, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PassPacer pacer = Started();
        pacer.PassDone(2000, false);
        pacer.Looked(2005, c.foreground, c.rect);
        EXPECT_EQ(pacer.PassDue(2005), c.owed);
    }
}

TEST(PassPacer, TheRectangleIsReadEveryTenMillisecondsAndForEveryNewForegroundWindow) {
    PassPacer pacer;
    EXPECT_TRUE(pacer.RectDue(0, 7)) << "nothing seen yet";
    pacer.Looked(0, 7, kPlace);
    EXPECT_FALSE(pacer.RectDue(5, 7));
    // The rectangle read at 0 belongs to window 7 and says nothing about window 8, so its age does
    // not count.
    EXPECT_TRUE(pacer.RectDue(5, 8)) << "another window came to the foreground";
    EXPECT_TRUE(pacer.RectDue(10, 7));
}

// A pass that held every shadow back for a full-screen program in front
// (window 9): from then on only the focus moving, heard or seen by a seldom
// look, runs a pass, with or without the system's events.
struct PausedCase {
    const char* name;
    friend void PrintTo(const PausedCase& c, std::ostream* os) { *os << c.name; }
    bool events_trusted;
};

class PassPacerPaused : public testing::TestWithParam<PausedCase> {
protected:
    PassPacer Paused() {
        PassPacer pacer = Started();
        if (GetParam().events_trusted) {
            pacer.Heard(news::Delivered);
        }
        pacer.Looked(2000, 9, kPlace);
        EXPECT_TRUE(pacer.PassDue(2000));
        pacer.PassDone(2000, true, 9);
        EXPECT_TRUE(pacer.Paused());
        return pacer;
    }
};

TEST_P(PassPacerPaused, RunsNoPassUntilTheFocusMoves) {
    PassPacer pacer = Paused();
    pacer.Heard(news::Change | news::Location);
    for (std::int64_t now = 2000; now < 20000; now += 50) {
        ASSERT_FALSE(pacer.PassDue(now)) << "at " << now << " ms: other news and time run no pass";
    }
    const std::int64_t look = PassTiming{}.PausedLookInterval;
    EXPECT_EQ(pacer.NextWait(2000), (EngineWait{look, false, news::Foreground})) << "only the focus wakes it early";
    EXPECT_FALSE(pacer.LookDue(2000 + look / 2));
    ASSERT_TRUE(pacer.LookDue(2000 + look));
    pacer.Looked(2000 + look, 9, pacer.RectDue(2000 + look, 9) ? std::optional<Rect>(kPlace) : std::nullopt);
    EXPECT_FALSE(pacer.PassDue(2000 + look)) << "the same program, where it was";

    PassPacer heard = pacer;
    heard.Heard(news::Foreground);
    EXPECT_TRUE(heard.PassDue(2000 + look + 1)) << "a focus event: at once";

    PassPacer seen = pacer;
    seen.Looked(2000 + 2 * look, 8, kPlace);
    EXPECT_TRUE(seen.PassDue(2000 + 2 * look)) << "a look saw another window in front";

    PassPacer resized = pacer;
    resized.Looked(2000 + 2 * look, 9, Rect{0, 0, 50, 50});
    EXPECT_TRUE(resized.PassDue(2000 + 2 * look)) << "a look saw it leave its full screen";

    // The pass finds no full-screen program in front: back to the usual pace.
    heard.PassDone(2000 + look + 1, true);
    EXPECT_FALSE(heard.Paused());
    EXPECT_EQ(heard.NextWait(2000 + look + 1).WakeOn, news::WakeMask);
    const std::int64_t back = 2000 + look + 1;
    EXPECT_TRUE(heard.PassDue(back + heard.PassInterval(back))) << "the passes of a desktop without it";
}

INSTANTIATE_TEST_SUITE_P(Table, PassPacerPaused,
                         testing::Values(PausedCase{"WineWithoutEvents", false},
                                         PausedCase{"WindowsWithTrustedEvents", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PassPacer, APassThatRanLongStillLeavesARest) {
    PassPacer pacer = Started();
    pacer.Heard(news::Change);
    EXPECT_EQ(pacer.NextWait(500).Ms, PassTiming{}.MinWait) << "owed and overdue";
    pacer.PassDone(500, false);
    // By 900 the pass after the one at 500 is overdue with either interval, 16 or 100, yet the
    // wait must not shrink to zero or below.
    EXPECT_GE(pacer.NextWait(900).Ms, PassTiming{}.MinWait);
}

}  // namespace
}  // namespace core
