#pragma once
// Heap allocations are counted while gCountAllocations is set: the passes
// that run for the whole session (the engine's every 10 ms, WinLister's every
// second, a filter keystroke) must allocate nothing once they have settled.
// The counting operator new replaces the global one for all of core_bench.

#include <cstddef>

extern bool gCountAllocations;
extern std::size_t gAllocations;
