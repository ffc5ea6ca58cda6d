#include "core/placement_retry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace core {
namespace {

using enum ChainSighting;

// One pass as the item sees it: what lay beneath, whether the pass placed
// the strips (when not given up), and whether they landed beneath.
struct Pass {
    ChainSighting chain;
    bool placed;
    bool landed;
};

struct LandingCase {
    const char* name;
    friend void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }
    std::vector<Pass> passes;
    // Counts from zero, like the loop index it is compared with.
    int gives_up_in_pass;  // -1: never
};

class PlacementRetryTest : public testing::TestWithParam<LandingCase> {};

TEST_P(PlacementRetryTest, GivesUpOnlyAfterPlacementsThatNeverLanded) {
    PlacementRetry retry;
    int gave_up = -1;
    for (std::size_t i = 0; i < GetParam().passes.size() && gave_up < 0; ++i) {
        const Pass& pass = GetParam().passes[i];
        retry.Saw(pass.chain);
        if (retry.GaveUp()) {
            gave_up = static_cast<int>(i);
        } else if (pass.placed) {
            retry.Placed(pass.landed);
        }
    }
    EXPECT_EQ(gave_up, GetParam().gives_up_in_pass);
}

// A window of a higher band: every placement lands above it.
const std::vector<Pass> kNeverLands = {
    {NotSeen, true, false}, {Astray, true, false}, {Astray, true, false}, {Astray, true, false}, {Astray, true, false}};

INSTANTIATE_TEST_SUITE_P(Table, PlacementRetryTest,
                         testing::Values(LandingCase{"ThreeMissesInARow", kNeverLands, 3},
                                         LandingCase{"AnIntactChainStartsAfresh",
                                                     {{NotSeen, true, false},
                                                      {Astray, true, false},
                                                      {Intact, false, false},
                                                      {Astray, true, false},
                                                      {Astray, true, false},
                                                      {Intact, false, false}},
                                                     -1},
                                         LandingCase{"ALandedPlacementStartsAfresh",
                                                     {{NotSeen, true, false},
                                                      {Astray, true, false},
                                                      {Astray, true, true},
                                                      {Astray, true, false},
                                                      {Astray, true, false},
                                                      {Astray, true, true}},
                                                     -1},
                                         LandingCase{"MissesCountedAgainAfterAnIntactChain",
                                                     {{NotSeen, true, false},
                                                      {Astray, true, false},
                                                      {Intact, false, false},
                                                      {Astray, true, false},
                                                      {Astray, true, false},
                                                      {Astray, true, false},
                                                      {Astray, true, false}},
                                                     6},
                                         // Landed every time and moved away before the
                                         // next look (Wine restacks layered windows
                                         // that a fade updates): never a miss.
                                         LandingCase{"MovedAwayAfterLandingEveryTime",
                                                     {{NotSeen, true, true},
                                                      {Astray, true, true},
                                                      {Astray, true, true},
                                                      {Astray, true, true},
                                                      {Astray, true, true},
                                                      {Astray, true, true}},
                                                     -1},
                                         // Wine shuffles a chain now and then: the
                                         // placement landed beneath all the same.
                                         LandingCase{"OutOfOrderIsNoMiss",
                                                     {{NotSeen, true, false},
                                                      {Astray, true, false},
                                                      {Broken, true, false},
                                                      {Astray, true, false},
                                                      {Astray, true, false},
                                                      {Broken, true, false}},
                                                     -1},
                                         LandingCase{"NotLookedAtAndNotPlaced",
                                                     {{NotSeen, false, false},
                                                      {NotSeen, false, false},
                                                      {NotSeen, false, false},
                                                      {NotSeen, false, false}},
                                                     -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// One pass of an item that misses strips: the window changed or not, the
// strips closed so far, whether it should ask, and whether asking made them all.
struct Ask {
    bool window_changed;
    // A running total in which only growth counts, not size. The step from 7 to 9 earns one more
    // try, not two.
    std::uint64_t closings;
    bool should_try;
    // Read only when a try really takes place; in a quiet pass the value has no effect.
    bool all_made;
};

struct CreationCase {
    const char* name;
    friend void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }
    std::vector<Ask> passes;
};

class CreationRetryTest : public testing::TestWithParam<CreationCase> {};

TEST_P(CreationRetryTest, AsksInAFewPassesThenOnlyAfterAChange) {
    CreationRetry retry;
    for (std::size_t i = 0; i < GetParam().passes.size(); ++i) {
        const Ask& ask = GetParam().passes[i];
        // The total goes both into the question and, after a try, into Tried. Closings up to that
        // try are then used up: the second pass at 9 stays quiet.
        const bool tries = retry.ShouldTry(ask.window_changed, ask.closings);
        EXPECT_EQ(tries, ask.should_try) << "pass " << i;
        // The retry's own answer decides here, not the expected one, as the item would act on it.
        // One wrong answer can therefore upset later passes of the case too, and the first pass
        // number reported shows where it began.
        if (tries) {
            retry.Tried(ask.all_made, ask.closings);
        }
    }
}

// The window's change in pass 0 adds nothing to the first three tries: passes 0 to 2 ask and pass
// 3 is quiet. After that a change buys a single try, as in pass 3 of the second case, with pass 4
// quiet again. Success gives back the full three: in the last case pass 2 makes all the strips,
// passes 3, 4 and 5 ask and pass 6 is quiet, although pass 3 brought both a change and new
// closings.
INSTANTIATE_TEST_SUITE_P(Table, CreationRetryTest,
                         testing::Values(CreationCase{"ThreePassesThenQuiet",
                                                      {{true, 0, true, false},
                                                       {false, 0, true, false},
                                                       {false, 0, true, false},
                                                       {false, 0, false, false},
                                                       {false, 0, false, false}}},
                                         CreationCase{"OnceMoreForEachChangeOfTheWindow",
                                                      {{true, 0, true, false},
                                                       {false, 0, true, false},
                                                       {false, 0, true, false},
                                                       {true, 0, true, false},
                                                       {false, 0, false, false},
                                                       {true, 0, true, true}}},
                                         CreationCase{"OnceMoreForEachStripClosedSomewhere",
                                                      {{true, 7, true, false},
                                                       {false, 7, true, false},
                                                       {false, 7, true, false},
                                                       {false, 7, false, false},
                                                       {false, 9, true, false},
                                                       {false, 9, false, false},
                                                       {false, 10, true, true}}},
                                         // Made at last: a later failure gets its three passes again.
                                         CreationCase{"SuccessStartsAfresh",
                                                      {{true, 0, true, false},
                                                       {false, 0, true, false},
                                                       {false, 0, true, true},
                                                       {true, 4, true, false},
                                                       {false, 4, true, false},
                                                       {false, 4, true, false},
                                                       {false, 4, false, false}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
