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
// the on-screen keyboard, the magnifier); the item reads the z-order right
// after placing to tell. A few such placements in a row, then the window is
// given up on. Only the placement itself is judged: strips that landed
// beneath and were moved away later (Wine restacks a layered window directly
// above its window when a fade or a recolour updates it; a window comes
// between) are placed again at the next look and cost nothing more, however
// often that happens. A placement that lands, or a chain seen in place, even
// merely out of order, starts the count afresh.
class PlacementRetry {
public:
    static constexpr int kTries = 3;

    // Once per pass, before deciding. Inline: every pass calls it for every window.
    void Saw(ChainSighting chain) {
        if (chain == ChainSighting::Intact || chain == ChainSighting::Broken) {
            fMisses = 0;
        }
    }
    // This pass placed the strips; landed: right after, one of them lay
    // directly beneath the window.
    void Placed(bool landed) {
        if (landed) {
            fMisses = 0;
        } else if (fMisses < kTries) {
            ++fMisses;
        }
    }
    // Placements missed kTries times in a row: the strips cannot go beneath.
    bool GaveUp() const { return fMisses >= kTries; }

private:
    int fMisses = 0;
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
