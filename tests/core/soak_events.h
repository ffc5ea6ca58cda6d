#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace core {

// What happens on the soak's desktop. Each event names its windows by
// numbers that the replay takes modulo the windows there are, so that any
// part of a sequence is a valid sequence too: that is what lets a failure be
// cut down to the few events that cause it.
enum class SoakKind : std::uint8_t {
    Create,         // a: which free handle, b/c: where, d: width, e: flags and height
    Destroy,        // a: which window
    ShowHide,       // a
    Minimize,       // a: minimized or restored
    Maximize,       // a: maximized or restored
    Restyle,        // a, b: which style
    Topmost,        // a: "always on top" on or off
    Owner,          // a, b: its new owner (none when b picks the window itself)
    Cloak,          // a: cloaked or uncloaked
    Move,           // a, b/c: where, d: width, e: height (0: full screen on monitor d)
    Drag,           // a, b/c: steps of a few pixels, d: how many, one pass after each; un-snaps it
    Raise,          // a: activated
    HiddenForeign,  // a: a hidden window of another program made directly below window a
    RestackForeign, // a: which one, b: below which window, c: odd: below that window's nearest strip
    DestroyForeign, // a
    Slip,           // a, b: window b restacked directly below window a
    Refuse,         // a: placements below it refused from now on, for its life
    FailCreations,  // a: the next one or two strip creations fail
    Display,        // a: monitor layout, b: corner radius
    HighContrast,   // on or off
    Pass,           // one engine pass in the middle of things
    DestroyInPass,  // a is destroyed while the pass's walk visits window b
    Snap,           // a: snapped to the left (b even) or right half of its work area, or back from there
    Settle,         // passes until one changes nothing, then the invariant is checked
};

struct SoakEvent {
    SoakKind Kind = SoakKind::Settle;
    std::int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
    bool operator==(const SoakEvent&) const = default;
};

// Our own generator: the standard distributions differ from one library to
// the next, and a seed must replay the same everywhere.
class SoakRandom {
public:
    explicit SoakRandom(std::uint64_t seed) : fState(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (fState += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // In [lo, hi].
    std::int32_t In(std::int32_t lo, std::int32_t hi) {
        return lo + static_cast<std::int32_t>(Next() % static_cast<std::uint64_t>(std::int64_t{hi} - lo + 1));
    }

private:
    std::uint64_t fState;
};

const char* SoakKindName(SoakKind kind);
// As code for a table case: {K::Move, 3, 120, 40, 300, 200}.
void PrintTo(const SoakEvent& event, std::ostream* os);
std::string ToCode(const std::vector<SoakEvent>& events);

// Bursts of random events, each followed by a Settle, deterministic for a
// seed; `events` counts the events other than Settle.
std::vector<SoakEvent> GenerateSoak(std::uint64_t seed, std::size_t events);

}  // namespace core
