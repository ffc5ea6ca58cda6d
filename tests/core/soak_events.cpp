#include "tests/core/soak_events.h"

#include <array>
#include <sstream>

namespace core {

namespace {

struct Weight {
    SoakKind kind;
    int weight;
};

// Moves and raises are what a desktop does most; a change of monitors or of
// high contrast is rare.
constexpr std::array<Weight, 23> kWeights = {{
    {SoakKind::Create, 10},        {SoakKind::Destroy, 4},      {SoakKind::ShowHide, 6},
    {SoakKind::Minimize, 4},       {SoakKind::Maximize, 3},     {SoakKind::Restyle, 4},
    {SoakKind::Topmost, 4},        {SoakKind::Owner, 4},        {SoakKind::Cloak, 3},
    {SoakKind::Move, 12},          {SoakKind::Drag, 2},         {SoakKind::Raise, 8},
    {SoakKind::HiddenForeign, 3},  {SoakKind::RestackForeign, 4}, {SoakKind::DestroyForeign, 2},
    {SoakKind::Slip, 4},           {SoakKind::Refuse, 1},       {SoakKind::FailCreations, 1},
    {SoakKind::Display, 1},        {SoakKind::HighContrast, 1}, {SoakKind::Pass, 8},
    {SoakKind::DestroyInPass, 2},  {SoakKind::Snap, 3},
}};

SoakKind PickKind(SoakRandom& rng) {
    int total = 0;
    for (const auto& w : kWeights) {
        total += w.weight;
    }
    int at = rng.In(0, total - 1);
    for (const auto& w : kWeights) {
        if (at < w.weight) {
            return w.kind;
        }
        at -= w.weight;
    }
    return SoakKind::Pass;
}

}  // namespace

const char* SoakKindName(SoakKind kind) {
    switch (kind) {
        case SoakKind::Create: return "Create";
        case SoakKind::Destroy: return "Destroy";
        case SoakKind::ShowHide: return "ShowHide";
        case SoakKind::Minimize: return "Minimize";
        case SoakKind::Maximize: return "Maximize";
        case SoakKind::Restyle: return "Restyle";
        case SoakKind::Topmost: return "Topmost";
        case SoakKind::Owner: return "Owner";
        case SoakKind::Cloak: return "Cloak";
        case SoakKind::Move: return "Move";
        case SoakKind::Drag: return "Drag";
        case SoakKind::Raise: return "Raise";
        case SoakKind::HiddenForeign: return "HiddenForeign";
        case SoakKind::RestackForeign: return "RestackForeign";
        case SoakKind::DestroyForeign: return "DestroyForeign";
        case SoakKind::Slip: return "Slip";
        case SoakKind::Refuse: return "Refuse";
        case SoakKind::FailCreations: return "FailCreations";
        case SoakKind::Display: return "Display";
        case SoakKind::HighContrast: return "HighContrast";
        case SoakKind::Pass: return "Pass";
        case SoakKind::DestroyInPass: return "DestroyInPass";
        case SoakKind::Snap: return "Snap";
        case SoakKind::Settle: return "Settle";
    }
    return "?";
}

void PrintTo(const SoakEvent& e, std::ostream* os) {
    *os << "{K::" << SoakKindName(e.Kind) << ", " << e.a << ", " << e.b << ", " << e.c << ", " << e.d << ", " << e.e
        << "}";
}

std::string ToCode(const std::vector<SoakEvent>& events) {
    std::ostringstream out;
    out << "{";
    for (std::size_t i = 0; i < events.size(); ++i) {
        out << (i == 0 ? "" : ",") << "\n    ";
        PrintTo(events[i], &out);
    }
    out << "}";
    return out.str();
}

std::vector<SoakEvent> GenerateSoak(std::uint64_t seed, std::size_t events) {
    SoakRandom rng(seed);
    std::vector<SoakEvent> out;
    out.reserve(events + events / 3);
    std::size_t made = 0;
    while (made < events) {
        // Now and then a long burst: a program that opens and closes a
        // dozen windows before the engine gets to look.
        const int burst = rng.In(0, 9) == 0 ? rng.In(9, 40) : rng.In(1, 8);
        for (int k = 0; k < burst && made < events; ++k, ++made) {
            SoakEvent e;
            e.Kind = PickKind(rng);
            e.a = rng.In(0, 1 << 20);
            e.b = rng.In(0, 1 << 20);
            e.c = rng.In(0, 1 << 20);
            e.d = rng.In(0, 1 << 20);
            e.e = rng.In(0, 1 << 20);
            switch (e.Kind) {
                case SoakKind::Create:
                case SoakKind::Move:
                    // Mostly on the first monitor, now and then across its edges.
                    e.b = rng.In(0, 3) == 0 ? rng.In(-400, 3000) : rng.In(-100, 1700);
                    e.c = rng.In(0, 3) == 0 ? rng.In(-300, 1500) : rng.In(-50, 800);
                    e.d = rng.In(120, 1200);
                    // A move now and then fills a monitor: a full-screen window.
                    e.e = e.Kind == SoakKind::Move && rng.In(0, 9) == 0 ? 0 : rng.In(1, 1 << 20);
                    break;
                case SoakKind::Drag:
                    e.b = rng.In(-40, 40);
                    e.c = rng.In(-40, 40);
                    e.d = rng.In(1, 6);
                    break;
                default:
                    break;
            }
            out.push_back(e);
        }
        out.push_back({});
    }
    return out;
}

}  // namespace core
