#pragma once
// How long one transfer may take: a total deadline, and a minimum average
// rate once a grace period has passed, so that a server that drips a byte
// now and then cannot hold a check or a download open for ever. A pure
// decision: the caller reads its clock and hands the time in.

#include <chrono>
#include <cstdint>

namespace core {

struct TransferLimits {
    // From the first request to the last byte, redirects included.
    std::chrono::milliseconds Total{60000};
    // Bytes per second on average since the start, once Grace has passed;
    // 0 asks for no rate.
    std::uint64_t MinBytesPerSecond = 0;
    std::chrono::milliseconds Grace{10000};
};

class TransferBudget {
public:
    // start: the time of the clock that the caller keeps handing in.
    TransferBudget(const TransferLimits& limits, std::chrono::milliseconds start) : fLimits(limits), fStart(start) {}

    // bytes more have arrived.
    void Received(std::uint64_t bytes);
    std::uint64_t ReceivedBytes() const { return fReceived; }

    // How long the next wait for the server may last: up to the deadline, or
    // up to the moment that the bytes so far fall below the minimum rate if
    // no other comes. Zero once the budget is spent.
    std::chrono::milliseconds NextWait(std::chrono::milliseconds now) const;
    bool Spent(std::chrono::milliseconds now) const { return NextWait(now).count() == 0; }

private:
    TransferLimits fLimits;
    std::chrono::milliseconds fStart;
    std::uint64_t fReceived = 0;
};

}  // namespace core
