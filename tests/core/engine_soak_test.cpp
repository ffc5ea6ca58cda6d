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

// One seeded run: with the default settings, with the setting that holds
// every shadow back while a full-screen program is in front, or with offsets
// and program rules drawn from the seed.
struct SoakRun {
    std::uint64_t seed;
    SoakSetup setup;
    friend void PrintTo(const SoakRun& r, std::ostream* os) {
        *os << r.seed;
        PrintTo(r.setup, os);
    }
};

SoakRun Varied(std::uint64_t seed) {
    return {seed, VariedSetup(seed)};
}

std::string SetupName(const SoakSetup& s) {
    std::string name = s.PauseFullScreen ? "PausedWhileFullScreen" : "";
    if (s.ProgramRules) {
        const auto signed_name = [](std::int32_t v) { return (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v); };
        name += "Offset" + signed_name(s.OffsetX) + "By" + signed_name(s.OffsetY) + "WithProgramRules";
    }
    return name;
}

class EngineSoakTest : public testing::TestWithParam<SoakRun> {};

TEST_P(EngineSoakTest, KeepsTheInvariantAfterEverySettle) {
    const std::uint64_t seed = GetParam().seed;
    const SoakSetup setup = GetParam().setup;
    const auto events = GenerateSoak(seed, kEventsPerRun);
    const auto start = std::chrono::steady_clock::now();
    const SoakOutcome outcome = ReplaySoak(events, setup);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "soak seed %llu: %zu events, %zu checks (%zu paused, %zu program-ruled), %zu passes in %.2f s: %.0f events/s\n",
        static_cast<unsigned long long>(seed), outcome.Events, outcome.Checks, outcome.PausedChecks,
        outcome.ProgramRuledChecks, outcome.Passes, seconds, static_cast<double>(outcome.Events) / seconds);
    if (!outcome.Failed) {
        EXPECT_GE(outcome.Events, kEventsPerRun);
        if (setup.PauseFullScreen) {
            EXPECT_GT(outcome.PausedChecks, 100u) << "the run hardly met a full-screen program in front";
        }
        if (setup.ProgramRules) {
            EXPECT_GT(outcome.ProgramRuledChecks, outcome.Checks / 2) << "the program rules hardly decided anything";
        }
        return;
    }
    // Cut down to the events that matter, for a table case below.
    const std::string kind = KindOf(outcome.Message);
    std::vector<SoakEvent> failing(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(outcome.At + 1));
    const auto shortest = ShrinkSoak(failing, [&](const std::vector<SoakEvent>& part) {
        const SoakOutcome o = ReplaySoak(part, setup);
        return o.Failed && KindOf(o.Message) == kind;
    });
    ADD_FAILURE() << "seed " << seed << ", event " << outcome.At << ": " << outcome.Message << "\nshortened ("
                  << shortest.size() << " events): " << ReplaySoak(shortest, setup).Message << "\n"
                  << ToCode(shortest);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EngineSoakTest,
                         testing::Values(SoakRun{1, {}}, SoakRun{2, {}}, SoakRun{3, {}},
                                         SoakRun{4, {.PauseFullScreen = true}}, SoakRun{5, {.PauseFullScreen = true}},
                                         Varied(7), Varied(9), Varied(10), Varied(11)),
                         [](const auto& info) {
                             return "Seed" + std::to_string(info.param.seed) + SetupName(info.param.setup);
                         });

// Failures the soak found, cut down; each failed before its fix.
struct SoakCase {
    const char* name;
    friend void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }
    std::vector<SoakEvent> events;
    SoakSetup setup{};
};

using K = SoakKind;

class EngineSoakFoundTest : public testing::TestWithParam<SoakCase> {};

TEST_P(EngineSoakFoundTest, KeepsTheInvariant) {
    const SoakOutcome outcome = ReplaySoak(GetParam().events, GetParam().setup);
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
                 {.PauseFullScreen = true}},
        // A window's handle back for a window of another program, with the same
        // class and style words, before any pass saw the first go: the engine
        // kept the program it had read for the first and with it the shadow
        // that the added list had given the first (a stray strip).
        SoakCase{"AHandleBackForAWindowOfAnotherProgram",
                 {{K::HighContrast, 197511, 681194, 303336, 75155, 190543},
                  {K::Create, 886312, 384, 885, 952, 1008913},
                  {K::Create, 860546, 2365, 798, 700, 428213},
                  {K::HighContrast, 316879, 21096, 763892, 731859, 945759},
                  {K::DestroyInPass, 434291, 802632, 516306, 935076, 116872},
                  {K::HighContrast, 673184, 138182, 851959, 289232, 753503},
                  {K::Create, 835620, 165, 284, 120, 647873},
                  {K::Create, 115316, 2911, 201, 498, 124777},
                  {K::Create, 122684, 1063, 49, 597, 854003},
                  {K::Create, 373190, 435, 40, 836, 875955},
                  {K::HighContrast, 26520, 345369, 895640, 431125, 285447},
                  {K::Create, 246262, 541, 729, 659, 538240},
                  {K::Create, 969049, 891, 1169, 832, 720097},
                  {K::Create, 878534, 1151, 1186, 983, 882694},
                  {K::Destroy, 253721, 290962, 103941, 393865, 672085},
                  {K::DestroyInPass, 769252, 747311, 150420, 745130, 111899},
                  {K::Destroy, 564924, 489344, 308064, 170888, 843716},
                  {K::Destroy, 574906, 898973, 429060, 54662, 1003388},
                  {K::Destroy, 842845, 755928, 243062, 793239, 799245},
                  {K::Destroy, 721690, 470887, 21652, 279831, 305127},
                  {K::Create, 19758, 1084, 384, 588, 348862},
                  {K::Owner, 598986, 169519, 765154, 67743, 273087},
                  {K::Create, 249573, 1152, 549, 755, 278160},
                  {K::Destroy, 781727, 309929, 264736, 652522, 411858},
                  {K::Create, 749222, -37, -276, 437, 856785},
                  {K::Create, 542913, 1109, 663, 486, 433621},
                  {K::Create, 128668, 105, 178, 1152, 112716},
                  {K::Create, 741698, 238, 512, 693, 469639},
                  {K::Create, 97121, 660, 668, 785, 1027018},
                  {K::Destroy, 59060, 885891, 748260, 132901, 8340},
                  {K::Create, 144595, 329, 738, 848, 581259},
                  {K::Create, 109006, 1190, 577, 820, 277425},
                  {K::Create, 197501, 1241, -37, 483, 733424},
                  {K::Create, 598883, 349, 495, 1155, 483901},
                  {K::Create, 551923, 1456, 529, 542, 337638},
                  {K::Create, 713669, 600, 656, 812, 707679},
                  {K::Destroy, 245655, 718204, 724619, 438778, 148805},
                  {K::Destroy, 657805, 935771, 618482, 760926, 228691},
                  {K::Create, 967284, 1112, 1426, 499, 235281},
                  {K::Create, 709727, 6, 629, 156, 135725},
                  {K::Create, 361080, 982, -6, 869, 1027536},
                  {K::Create, 226612, 483, 453, 939, 883639},
                  {K::Create, 966990, 708, 1383, 483, 968093},
                  {K::Create, 1040574, 26, 364, 976, 425406},
                  {K::Create, 493880, 1591, 211, 402, 624049},
                  {K::Create, 91533, -32, -251, 780, 974709},
                  {K::Destroy, 727697, 436557, 307731, 592109, 540757},
                  {K::Settle, 0, 0, 0, 0, 0},
                  {K::Destroy, 299750, 972537, 460962, 55651, 112701},
                  {K::Create, 359949, 814, 925, 393, 220100}},
                 {.OffsetX = 14, .OffsetY = 8, .ProgramRules = true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core
