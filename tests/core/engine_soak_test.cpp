// The engine's invariant under a seeded random soak: the engine's own item
// list over the simulated desktop, through bursts of everything a desktop
// does, checked from the desktop's truth every time it has settled.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/core/soak_shrink.h"
#include "tests/core/soak_world.h"

namespace core {
namespace {

// Enough for every kind of event to meet every other many times, and few
// enough that the core suite stays quick under the sanitizers.
constexpr std::size_t kEventsPerRun = 100000;

std::string KindOf(const std::string& message) {
    return message.substr(0, message.find(':'));
}

class EngineSoakTest : public testing::TestWithParam<std::uint64_t> {};

TEST_P(EngineSoakTest, KeepsTheInvariantAfterEverySettle) {
    const std::uint64_t seed = GetParam();
    const auto events = GenerateSoak(seed, kEventsPerRun);
    const auto start = std::chrono::steady_clock::now();
    const SoakOutcome outcome = ReplaySoak(events);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak seed %llu: %zu events, %zu checks, %zu passes in %.2f s: %.0f events/s\n",
                static_cast<unsigned long long>(seed), outcome.Events, outcome.Checks, outcome.Passes, seconds,
                static_cast<double>(outcome.Events) / seconds);
    if (!outcome.Failed) {
        EXPECT_GE(outcome.Events, kEventsPerRun);
        return;
    }
    // Cut down to the events that matter, for a table case below.
    const std::string kind = KindOf(outcome.Message);
    std::vector<SoakEvent> failing(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(outcome.At + 1));
    const auto shortest = ShrinkSoak(failing, [&](const std::vector<SoakEvent>& part) {
        const SoakOutcome o = ReplaySoak(part);
        return o.Failed && KindOf(o.Message) == kind;
    });
    ADD_FAILURE() << "seed " << seed << ", event " << outcome.At << ": " << outcome.Message
                  << "\nshortened (" << shortest.size() << " events): " << ReplaySoak(shortest).Message
                  << "\n" << ToCode(shortest);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineSoakTest, testing::Values(1u, 2u, 3u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace core
