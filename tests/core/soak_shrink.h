#pragma once

#include <functional>
#include <vector>

#include "tests/core/soak_events.h"

namespace core {

// Delta debugging: a shortest-found part of the events (in their order) for
// which fails still says yes; fails must say yes for the whole of them.
// Tries at most max_tries parts.
std::vector<SoakEvent> ShrinkSoak(std::vector<SoakEvent> events,
                                  const std::function<bool(const std::vector<SoakEvent>&)>& fails,
                                  int max_tries = 20000);

}  // namespace core
