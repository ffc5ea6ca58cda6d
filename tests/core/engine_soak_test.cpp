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

// Failures the soak found, cut down; each failed before its fix.
struct SoakCase {
    const char* name;
    friend void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }
    std::vector<SoakEvent> events;
};

using K = SoakKind;

class EngineSoakFoundTest : public testing::TestWithParam<SoakCase> {};

TEST_P(EngineSoakFoundTest, KeepsTheInvariant) {
    const SoakOutcome outcome = ReplaySoak(GetParam().events);
    EXPECT_FALSE(outcome.Failed) << "event " << outcome.At << ": " << outcome.Message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EngineSoakFoundTest,
    testing::Values(
        // Windows destroyed and made again under the same handles before a
        // pass: the walk took each handle's class name from the last pass,
        // so a new window kept the class of the one before it (here a
        // window left without its shadow; as well a refused class shadowed).
        SoakCase{"AHandleBackForAnotherWindowBeforeAnyPass",
                 {{K::HighContrast, 209714, 902958, 610739, 159198, 495634},
                  {K::HighContrast, 769347, 543869, 754761, 511366, 357382},
                  {K::Create, 328917, 882, 404, 454, 45774},
                  {K::Create, 226539, 1578, 131, 374, 105716},
                  {K::Create, 182478, -6, 588, 1154, 34868},
                  {K::Create, 16244, 708, 389, 586, 873926},
                  {K::HighContrast, 1011618, 526369, 616077, 760286, 20601},
                  {K::Create, 313272, 1476, 362, 816, 142496},
                  {K::Create, 648721, 1721, 316, 688, 317583},
                  {K::Create, 711743, 1561, 46, 995, 378096},
                  {K::Create, 275781, 1064, 748, 732, 997857},
                  {K::Create, 488044, 63, 660, 537, 1039335},
                  {K::Settle, 0, 0, 0, 0, 0},
                  {K::Create, 737772, 82, 619, 978, 769633},
                  {K::HighContrast, 775805, 262351, 760143, 127679, 472537},
                  {K::HighContrast, 68657, 270809, 621565, 882275, 444595},
                  {K::Create, 284641, 410, 670, 559, 249798},
                  {K::Create, 927864, 383, 691, 271, 263146},
                  {K::Owner, 373283, 744787, 698391, 929505, 872429},
                  {K::HighContrast, 371304, 253482, 357134, 786356, 407950},
                  {K::Owner, 813739, 458950, 913431, 436491, 87741},
                  {K::Destroy, 555543, 899265, 327886, 473584, 828862},
                  {K::Destroy, 920819, 28514, 567192, 447038, 1031281},
                  {K::Create, 998305, 148, 709, 949, 587753},
                  {K::Create, 41057, -97, 395, 556, 749353}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
