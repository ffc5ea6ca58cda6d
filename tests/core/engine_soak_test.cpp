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

// One seeded run, with the setting that holds every shadow back while a
// full-screen program is in front, or without.
struct SoakRun {
    std::uint64_t seed;
    bool pause_full_screen;
    friend void PrintTo(const SoakRun& r, std::ostream* os) { *os << r.seed << (r.pause_full_screen ? "p" : ""); }
};

class EngineSoakTest : public testing::TestWithParam<SoakRun> {};

TEST_P(EngineSoakTest, KeepsTheInvariantAfterEverySettle) {
    const std::uint64_t seed = GetParam().seed;
    const bool pause = GetParam().pause_full_screen;
    const auto events = GenerateSoak(seed, kEventsPerRun);
    const auto start = std::chrono::steady_clock::now();
    const SoakOutcome outcome = ReplaySoak(events, pause);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak seed %llu: %zu events, %zu checks (%zu paused), %zu passes in %.2f s: %.0f events/s\n",
                static_cast<unsigned long long>(seed), outcome.Events, outcome.Checks, outcome.PausedChecks,
                outcome.Passes, seconds, static_cast<double>(outcome.Events) / seconds);
    if (!outcome.Failed) {
        EXPECT_GE(outcome.Events, kEventsPerRun);
        if (pause) {
            EXPECT_GT(outcome.PausedChecks, 100u) << "the run hardly met a full-screen program in front";
        }
        return;
    }
    // Cut down to the events that matter, for a table case below.
    const std::string kind = KindOf(outcome.Message);
    std::vector<SoakEvent> failing(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(outcome.At + 1));
    const auto shortest = ShrinkSoak(failing, [&](const std::vector<SoakEvent>& part) {
        const SoakOutcome o = ReplaySoak(part, pause);
        return o.Failed && KindOf(o.Message) == kind;
    });
    ADD_FAILURE() << "seed " << seed << ", event " << outcome.At << ": " << outcome.Message
                  << "\nshortened (" << shortest.size() << " events): " << ReplaySoak(shortest, pause).Message
                  << "\n" << ToCode(shortest);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineSoakTest,
                         testing::Values(SoakRun{1, false}, SoakRun{2, false}, SoakRun{3, false}, SoakRun{4, true},
                                         SoakRun{5, true}),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) +
                                    (info.param.pause_full_screen ? "PausedWhileFullScreen" : "");
                         });

// Failures the soak found, cut down; each failed before its fix.
struct SoakCase {
    const char* name;
    friend void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }
    std::vector<SoakEvent> events;
    bool pause_full_screen = false;
};

using K = SoakKind;

class EngineSoakFoundTest : public testing::TestWithParam<SoakCase> {};

TEST_P(EngineSoakFoundTest, KeepsTheInvariant) {
    const SoakOutcome outcome = ReplaySoak(GetParam().events, GetParam().pause_full_screen);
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
                  {K::Create, 41057, -97, 395, 556, 749353}}},
        // A window given up on (its strips never landed beneath it) gone while
        // a full-screen program held every shadow back, and its handle back
        // for a new window before any pass had walked the desktop again: the
        // engine still took the new window for the one it gave up on. Such a
        // pass sees nothing come or go, so the handle is not free before the
        // next walk.
        SoakCase{"AGivenUpHandleBackWhileAFullScreenProgramHeldTheShadows",
                 {{K::HighContrast, 132379, 993810, 768359, 453463, 838967},
                  {K::HighContrast, 823676, 304341, 701151, 483912, 1026448},
                  {K::HighContrast, 532549, 461973, 524361, 982549, 50585},
                  {K::Create, 866363, 1739, 421, 189, 416006},
                  {K::Create, 772749, 1172, 442, 329, 49298},
                  {K::Create, 699926, 213, 111, 627, 677296},
                  {K::HighContrast, 27086, 215511, 65251, 139251, 823763},
                  {K::Create, 547779, 1516, 191, 1161, 136864},
                  {K::Create, 636887, 1693, 427, 206, 210156},
                  {K::Create, 1045092, 2269, 543, 278, 71720},
                  {K::Owner, 1013182, 85716, 743147, 1037260, 1607},
                  {K::Create, 73686, 181, 216, 402, 526416},
                  {K::Create, 909202, -79, 612, 654, 563861},
                  {K::Destroy, 654720, 1009339, 533149, 1044882, 55333},
                  {K::Create, 395054, 1154, 16, 945, 32777},
                  {K::Create, 701511, 1242, 1410, 445, 614382},
                  {K::Create, 1011024, 739, 646, 231, 219143},
                  {K::Destroy, 531337, 665666, 584674, 631213, 543712},
                  {K::DestroyInPass, 309830, 317846, 303848, 460096, 753732},
                  {K::Create, 424520, -67, 361, 991, 16268},
                  {K::Create, 583999, -318, 235, 563, 339302},
                  {K::Create, 989403, -25, 124, 602, 600177},
                  {K::Create, 137106, 556, -269, 250, 197382},
                  {K::Create, 710226, 775, 513, 717, 377101},
                  {K::Create, 550644, 1037, 513, 650, 1037667},
                  {K::Create, 952827, 1022, 1081, 1155, 817999},
                  {K::Create, 909544, 1446, 438, 1157, 146993},
                  {K::Owner, 505113, 1033758, 859446, 563197, 46971},
                  {K::HighContrast, 162694, 410632, 194245, 308249, 455689},
                  {K::Create, 564646, 1503, 512, 399, 56912},
                  {K::Create, 310783, 474, 34, 879, 241514},
                  {K::Destroy, 27956, 837945, 363407, 613965, 32383},
                  {K::Create, 1004999, 228, 162, 955, 643347},
                  {K::Create, 1010243, 1373, 425, 532, 615180},
                  {K::Create, 163880, 843, 559, 296, 987504},
                  {K::DestroyInPass, 1034836, 113858, 67355, 532925, 287121},
                  {K::HighContrast, 38835, 238228, 976318, 863001, 738025},
                  {K::DestroyInPass, 114871, 775787, 909741, 824754, 49432},
                  {K::Create, 455013, 2292, 195, 454, 190032},
                  {K::Create, 343974, 1178, 357, 374, 536554},
                  {K::Create, 776483, 199, 62, 770, 876670},
                  {K::DestroyInPass, 971930, 17421, 733828, 812902, 756518},
                  {K::Destroy, 261579, 593506, 258075, 435814, 233887},
                  {K::Create, 603220, -99, 273, 708, 699146},
                  {K::Create, 715316, 1964, 160, 401, 593534},
                  {K::Owner, 84332, 351115, 792797, 24101, 456502},
                  {K::Owner, 95792, 271524, 22440, 92090, 21552},
                  {K::Create, 537776, 956, 155, 197, 317418},
                  {K::Owner, 980892, 895585, 452661, 1008361, 957318},
                  {K::DestroyInPass, 551431, 726534, 990622, 631287, 436087},
                  {K::Create, 1042190, 2474, 209, 1085, 799462},
                  {K::Destroy, 186629, 474468, 26559, 498281, 451878},
                  {K::Destroy, 85939, 536563, 458966, 5025, 189512},
                  {K::Create, 850670, 1593, 31, 498, 437032},
                  {K::Owner, 1019302, 378978, 979908, 622370, 169756},
                  {K::Create, 363499, 440, 479, 778, 654310},
                  {K::Owner, 867814, 984350, 675717, 172729, 761880},
                  {K::DestroyInPass, 950331, 887281, 912704, 127013, 461188},
                  {K::Destroy, 445606, 10665, 28335, 690518, 428078},
                  {K::Create, 881558, 233, 342, 503, 54020},
                  {K::Owner, 722636, 688901, 103573, 917368, 129094},
                  {K::Create, 989208, 1479, 175, 960, 584936},
                  {K::Destroy, 579197, 628982, 903546, 817953, 868578},
                  {K::Move, 921953, -34, 556, 167, 0},
                  {K::Settle, 0, 0, 0, 0, 0},
                  {K::Raise, 281754, 228163, 972671, 1018901, 979073},
                  {K::Create, 256589, 928, 83, 677, 278784}},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
