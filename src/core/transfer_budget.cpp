#include "core/transfer_budget.h"

#include <algorithm>
#include <limits>

namespace core {

namespace {
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

std::uint64_t NonNegative(std::chrono::milliseconds value) {
    return value.count() > 0 ? static_cast<std::uint64_t>(value.count()) : 0;
}
}  // namespace

void TransferBudget::Received(std::uint64_t bytes) {
    fReceived = bytes > kNever - fReceived ? kNever : fReceived + bytes;
}

std::chrono::milliseconds TransferBudget::NextWait(std::chrono::milliseconds now) const {
    // A clock that went back counts as no time passed.
    const std::uint64_t elapsed = NonNegative(now - fStart);
    const std::uint64_t total = NonNegative(fLimits.Total);
    std::uint64_t until = total;
    if (fLimits.MinBytesPerSecond > 0) {
        // The rate holds as long as elapsed <= grace + received / rate (in ms).
        const std::uint64_t rate_ms = fReceived > kNever / 1000 ? kNever : fReceived * 1000 / fLimits.MinBytesPerSecond;
        const std::uint64_t grace = NonNegative(fLimits.Grace);
        until = std::min(until, rate_ms > kNever - grace ? kNever : grace + rate_ms);
    }
    const std::uint64_t left = until > elapsed ? until - elapsed : 0;
    constexpr auto kLongest = static_cast<std::uint64_t>(std::numeric_limits<std::chrono::milliseconds::rep>::max());
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(std::min(left, kLongest)));
}

}  // namespace core
