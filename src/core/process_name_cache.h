#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/process_name_source.h"

namespace core {

// The executable names of the processes that own the listed windows, asked of
// the system once per process: opening a process costs far more than reading
// a window, and most processes own several windows that every pass sees again.
// A name is kept while its process id turns up pass after pass; an id that a
// pass did not see is forgotten at its end, so that a program that reuses the
// id later is read afresh. A refused read is kept too: asking again every
// pass would be refused again.
class ProcessNameCache {
public:
    explicit ProcessNameCache(ProcessNameSource& source) : fSource(source) {}

    // The name for pid, read from the source the first time the pid turns up
    // in a run of passes. Empty for pid 0, which names no program. Valid until
    // the next call.
    const std::u16string& Name(std::uint32_t pid);
    // Ends a pass: forgets every pid that Name was not asked for since the
    // pass before.
    void EndPass();

private:
    struct Entry {
        std::uint32_t Pid = 0;
        std::uint64_t LastPass = 0;
        std::u16string Name;
    };

    ProcessNameSource& fSource;
    // In ascending order of pid: a few dozen programs, searched in a few steps.
    std::vector<Entry> fEntries;
    // Windows of one program often lie next to each other in z-order.
    std::size_t fLast = 0;
    std::uint64_t fPass = 0;
};

}  // namespace core
