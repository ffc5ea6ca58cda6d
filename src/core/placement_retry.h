#pragma once

#include <cstdint>

namespace core {

// What one pass's walk saw directly beneath a shadowed window.
enum class ChainSighting {
    NotSeen,  // the walk did not look
    Intact,   // the strips, nearest first, and nothing between
    Broken,   // one of them directly beneath, the rest out of order
    Astray,   // none of them directly beneath: they went elsewhere
};

// Placements that do not land. The system can say yes and still put a strip
// above its window rather than beneath it (a window of a higher z-order band:
// the on-screen keyboard, the magnifier), so the pass after finds the chain
// that none of them lies beneath. A few tries, then the window is given up
// on. A chain seen intact, or merely out of order (the placement landed
// beneath; Wine shuffles such chains now and then), starts the count afresh,
// so a window that came between once costs one placement and nothing more.
class PlacementRetry {
public:
    static constexpr int kTries = 3;

    // Once per pass, before deciding; window_changed: it moved, was resized or
    // restyled since the last pass, which explains a broken chain by itself.
    // Inline: every pass calls it for every window.
    void Saw(ChainSighting chain, bool window_changed) {
        if (chain == ChainSighting::Intact || chain == ChainSighting::Broken) {
            fMisses = 0;
        } else if (chain == ChainSighting::Astray && fPlacedLastPass && !window_changed && fMisses < kTries) {
            ++fMisses;
        }
        fPlacedLastPass = false;
    }
    // This pass placed the strips.
    void Placed() { fPlacedLastPass = true; }
    // Placements missed kTries times in a row: the strips cannot go beneath.
    bool GaveUp() const { return fMisses >= kTries; }

private:
    int fMisses = 0;
    bool fPlacedLastPass = false;
};

// Strips that cannot be made (the process's window quota is spent). Asked for
// in a few passes in a row; after that only when the window itself changes or
// a strip closes somewhere and may have left room, so that a full quota does
// not make every pass a busy one.
class CreationRetry {
public:
    static constexpr int kPasses = 3;

    // Whether to ask for the missing strips in this pass. strip_closings counts
    // the strips closed so far among the engine's windows.
    bool ShouldTry(bool window_changed, std::uint64_t strip_closings) const;
    // What the attempt came to: every missing strip made, or not.
    void Tried(bool all_made, std::uint64_t strip_closings);

private:
    int fFailedPasses = 0;
    std::uint64_t fClosingsAtFailure = 0;
};

}  // namespace core
