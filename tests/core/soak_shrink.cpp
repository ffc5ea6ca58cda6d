#include "tests/core/soak_shrink.h"

#include <algorithm>

namespace core {

std::vector<SoakEvent> ShrinkSoak(std::vector<SoakEvent> events,
                                  const std::function<bool(const std::vector<SoakEvent>&)>& fails, int max_tries) {
    std::size_t parts = 2;
    int tries = 0;
    while (events.size() >= 2 && tries < max_tries) {
        const std::size_t chunk = (events.size() + parts - 1) / parts;
        bool cut = false;
        // Without one chunk at a time, the last first: late events depend on
        // early ones more often than the other way round.
        for (std::size_t k = parts; k-- > 0 && tries < max_tries;) {
            const std::size_t from = k * chunk;
            if (from >= events.size()) {
                continue;
            }
            const std::size_t to = std::min(events.size(), from + chunk);
            std::vector<SoakEvent> rest(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(from));
            rest.insert(rest.end(), events.begin() + static_cast<std::ptrdiff_t>(to), events.end());
            ++tries;
            if (fails(rest)) {
                events = std::move(rest);
                parts = std::max<std::size_t>(parts - 1, 2);
                cut = true;
                break;
            }
        }
        if (!cut) {
            if (parts >= events.size()) {
                break;
            }
            parts = std::min(parts * 2, events.size());
        }
    }
    return events;
}

}  // namespace core
