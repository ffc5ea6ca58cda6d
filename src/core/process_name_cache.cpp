/*
 * Keeps names in a vector sorted by pid, with fLast as a shortcut for repeated pids. Name stamps
 * each entry it returns with the current pass, and EndPass drops those with an older stamp.
 */
#include "core/process_name_cache.h"

#include <algorithm>
#include <utility>

namespace core {

namespace {
const std::u16string NoName;
}  // namespace

const std::u16string& ProcessNameCache::Name(std::uint32_t pid) {
    if (pid == 0) {
        return NoName;
    }
    if (fLast >= fEntries.size() || fEntries[fLast].Pid != pid) {
        const auto at = std::lower_bound(fEntries.begin(), fEntries.end(), pid,
                                         [](const Entry& entry, std::uint32_t p) { return entry.Pid < p; });
        fLast = static_cast<std::size_t>(at - fEntries.begin());
        if (at == fEntries.end() || at->Pid != pid) {
            // Inserting at the lower bound keeps the order and puts the new entry at index fLast,
            // which stays usable when the vector reallocates.
            fEntries.insert(at, Entry{pid, fPass, fSource.ExecutableName(pid)});
        }
    }
    Entry& entry = fEntries[fLast];
    entry.LastPass = fPass;
    return entry.Name;
}

void ProcessNameCache::EndPass() {
    std::erase_if(fEntries, [this](const Entry& entry) { return entry.LastPass != fPass; });
    fLast = 0;
    ++fPass;
}

}  // namespace core
