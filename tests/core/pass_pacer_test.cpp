#include "core/pass_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace core {
namespace {

enum class Happening {
    Move,        // the foreground window moves
    Focus,       // another window comes to the foreground
    Wake,        // a window event arrives
    Background,  // a change only a full pass finds
};

struct Event {
    std::int64_t at;
    Happening what;
};

// Runs the engine's loop against a desktop where `events` happen, until
// `end`; returns the times of the full passes. Looks come every look
// interval, and at once when an event wakes the engine; passes take no time.
std::vector<std::int64_t> PassTimes(std::vector<Event> events, std::int64_t end) {
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    PassPacer pacer;
    WindowHandle foreground = 1;
    Rect place{0, 0, 100, 100};
    bool background_changed = false;
    bool first = true;
    std::vector<std::int64_t> passes;
    std::size_t next_event = 0;
    std::int64_t now = 0;
    while (now <= end) {
        for (; next_event < events.size() && events[next_event].at <= now; ++next_event) {
            switch (events[next_event].what) {
            case Happening::Move:
                place.left += 3;
                place.right += 3;
                break;
            case Happening::Focus:
                foreground += 1;
                break;
            case Happening::Wake:
                pacer.Wake();
                break;
            case Happening::Background:
                background_changed = true;
                break;
            }
        }
        const bool read_rect = pacer.RectDue(now, foreground);
        if (pacer.PassDue(now, foreground, read_rect ? std::optional(place) : std::nullopt)) {
            passes.push_back(now);
            pacer.PassDone(now, first || background_changed);
            first = false;
            background_changed = false;
        }
        std::int64_t next = now + pacer.WaitAfterLook(now, now);
        // Only a window event cuts the wait short.
        for (std::size_t i = next_event; i < events.size() && events[i].at < next; ++i) {
            if (events[i].what == Happening::Wake) {
                next = events[i].at;
                break;
            }
        }
        now = next;
    }
    return passes;
}

std::vector<std::int64_t> Gaps(const std::vector<std::int64_t>& passes, std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> gaps;
    for (std::size_t i = 1; i < passes.size(); ++i) {
        if (passes[i - 1] >= from && passes[i] <= to) {
            gaps.push_back(passes[i] - passes[i - 1]);
        }
    }
    return gaps;
}

bool AllEqual(const std::vector<std::int64_t>& values, std::int64_t expected) {
    return !values.empty() && std::all_of(values.begin(), values.end(), [&](auto v) { return v == expected; });
}

TEST(PassPacer, StillDesktopBacksOffToATenthOfThePasses) {
    const auto passes = PassTimes({}, 5000);
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes.front(), 0);
    EXPECT_TRUE(AllEqual(Gaps(passes, 0, 1000), 10));
    EXPECT_TRUE(AllEqual(Gaps(passes, 1100, 5000), 100));
}

TEST(PassPacer, AChangeRunsAPassQuicklyAndKeepsThemComing) {
    struct Case {
        const char* name;
        Happening what;
        std::int64_t at;
        std::int64_t latest_pass;  // the change is seen by a pass no later than this
    };
    const Case cases[] = {
        {"foreground window moved", Happening::Move, 3000, 3000},
        {"foreground window moved between looks", Happening::Move, 3003, 3010},
        {"focus changed", Happening::Focus, 3000, 3000},
        {"window event", Happening::Wake, 3005, 3005},
        {"change only a pass finds", Happening::Background, 3000, 3100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto passes = PassTimes({{c.at, c.what}}, 6000);
        const auto seen = *std::lower_bound(passes.begin(), passes.end(), c.at);
        EXPECT_LE(seen, c.latest_pass);
        // Busy for a second after the change, then still again.
        EXPECT_TRUE(AllEqual(Gaps(passes, seen, seen + 1000), 10));
        EXPECT_TRUE(AllEqual(Gaps(passes, seen + 1100, 6000), 100));
    }
}

TEST(PassPacer, ADragIsFollowedWithinOneLookOfEveryMove) {
    std::vector<Event> drag;
    for (std::int64_t t = 2000; t < 4000; t += 16) {
        drag.push_back({t, Happening::Move});
    }
    const auto passes = PassTimes(drag, 6000);
    for (const auto& move : drag) {
        const auto seen = *std::lower_bound(passes.begin(), passes.end(), move.at);
        EXPECT_LT(seen - move.at, PassTiming{}.RectInterval) << "move at " << move.at;
    }
    const auto gaps = Gaps(passes, 2000, 4000);
    EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), 10);
}

TEST(PassPacer, LooksKeepTheirCadenceWhateverAPassTakes) {
    PassTiming timing;
    timing.LookInterval = 10;
    timing.MinWait = 2;
    const PassPacer pacer(timing);
    struct Case {
        std::int64_t pass_took;
        std::int64_t wait;
    };
    for (const Case c : {Case{0, 10}, Case{4, 6}, Case{9, 2}, Case{10, 2}, Case{35, 2}, Case{-5, 10}}) {
        EXPECT_EQ(pacer.WaitAfterLook(1000, 1000 + c.pass_took), c.wait) << "a pass of " << c.pass_took << " ms";
    }
}

TEST(PassPacer, UnchangedLooksDoNotCountAsActivity) {
    PassPacer pacer;
    const Rect place{1, 2, 3, 4};
    ASSERT_TRUE(pacer.PassDue(0, 7, place));
    pacer.PassDone(0, false);
    EXPECT_EQ(pacer.PassInterval(999), 10);
    EXPECT_EQ(pacer.PassInterval(1000), 100);
    ASSERT_TRUE(pacer.PassDue(1000, 7, place));
    pacer.PassDone(1000, false);
    EXPECT_FALSE(pacer.PassDue(1050, 7, place));
    EXPECT_FALSE(pacer.PassDue(1055, 7, std::nullopt)) << "a look without the rectangle is no move";
    EXPECT_TRUE(pacer.PassDue(1100, 7, place));
}

TEST(PassPacer, TheRectangleIsReadEveryTenMillisecondsAndForEveryNewForegroundWindow) {
    PassPacer pacer;
    EXPECT_TRUE(pacer.RectDue(0, 7)) << "nothing seen yet";
    ASSERT_TRUE(pacer.PassDue(0, 7, Rect{1, 2, 3, 4}));
    pacer.PassDone(0, true);
    EXPECT_FALSE(pacer.RectDue(5, 7));
    EXPECT_TRUE(pacer.RectDue(5, 8)) << "another window came to the foreground";
    EXPECT_TRUE(pacer.RectDue(10, 7));
}

}  // namespace
}  // namespace core
