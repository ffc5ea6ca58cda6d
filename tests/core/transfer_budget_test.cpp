// The budget of one transfer: its total deadline and its minimum rate, on a
// clock handed in.
#include "core/transfer_budget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// Total 10 s; 100 bytes a second after a grace of 2 s.
constexpr core::TransferLimits kLimits{10000ms, 100, 2000ms};
constexpr milliseconds kStart{5000};  // the clock does not start at zero

struct Step {
    milliseconds at;  // since the start
    std::uint64_t bytes;
};

struct BudgetCase {
    std::string name;
    std::vector<Step> received;
    milliseconds now;  // since the start
    milliseconds wait;
};

class TransferBudgetTable : public testing::TestWithParam<BudgetCase> {};

TEST_P(TransferBudgetTable, AllowsTheNextWaitUpToTheDeadlineOrTheRate) {
    core::TransferBudget budget(kLimits, kStart);
    for (const Step& step : GetParam().received) {
        ASSERT_FALSE(budget.Spent(kStart + step.at));
        budget.Received(step.bytes);
    }
    EXPECT_EQ(budget.NextWait(kStart + GetParam().now), GetParam().wait);
    EXPECT_EQ(budget.Spent(kStart + GetParam().now), GetParam().wait == 0ms);
}

INSTANTIATE_TEST_SUITE_P(Table, TransferBudgetTable,
                         testing::Values(
                             // Nothing yet: the grace is all it has.
                             BudgetCase{"AtTheStart", {}, 0ms, 2000ms},
                             BudgetCase{"NothingDuringTheGrace", {}, 1500ms, 500ms},
                             BudgetCase{"NothingAfterTheGrace", {}, 2000ms, 0ms},
                             // Each 100 bytes buy a second past the grace.
                             BudgetCase{"ABitBuysTime", {{1000ms, 150}}, 1000ms, 2500ms},
                             BudgetCase{"DrippingFallsBehind", {{1000ms, 1}, {2000ms, 1}}, 2030ms, 0ms},
                             BudgetCase{"DrippingStillWithin", {{1000ms, 1}, {2000ms, 1}}, 2010ms, 10ms},
                             // A fast transfer meets the total deadline instead.
                             BudgetCase{"FastUpToTheDeadline", {{100ms, 1000000}}, 9000ms, 1000ms},
                             BudgetCase{"FastAtTheDeadline", {{100ms, 1000000}}, 10000ms, 0ms},
                             BudgetCase{"FastPastTheDeadline", {{100ms, 1000000}}, 60000ms, 0ms},
                             // A clock that went back counts as no time passed.
                             BudgetCase{"ClockWentBack", {}, -3000ms, 2000ms},
                             // Byte counts at the limit of 64 bits neither wrap nor overflow.
                             BudgetCase{"HugeCounts", {{100ms, UINT64_MAX}, {200ms, UINT64_MAX}}, 500ms, 9500ms}),
                         core::CaseName{});

TEST(TransferBudget, WithoutARateOnlyTheDeadlineCounts) {
    core::TransferBudget budget({3000ms, 0, 0ms}, 0ms);
    EXPECT_EQ(budget.NextWait(2999ms), 1ms);
    EXPECT_TRUE(budget.Spent(3000ms));
}

}  // namespace
