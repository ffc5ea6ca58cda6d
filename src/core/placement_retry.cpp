/*
 * Counts failed passes up to kPasses; from then on a try needs a changed window or a closing count
 * that differs from the one stored at the last failure.
 */
#include "core/placement_retry.h"

namespace core {

bool CreationRetry::ShouldTry(bool window_changed, std::uint64_t strip_closings) const {
    return fFailedPasses < kPasses || window_changed || strip_closings != fClosingsAtFailure;
}

void CreationRetry::Tried(bool all_made, std::uint64_t strip_closings) {
    if (all_made) {
        fFailedPasses = 0;
        return;
    }
    if (fFailedPasses < kPasses) {
        ++fFailedPasses;
    }
    fClosingsAtFailure = strip_closings;
}

}  // namespace core
