/*
 * Each form of new defined here goes through one of two malloc-family helpers, which add to
 * gAllocations while gCountAllocations is true; each delete goes straight to free and counts
 * nothing. The counter is not zeroed here, so a benchmark clears it first and raises the flag
 * around the code it measures.
 */
#include "bench/allocation_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

bool gCountAllocations = false;
std::size_t gAllocations = 0;

namespace {

void* Allocate(std::size_t size) {
    if (gCountAllocations) {
        ++gAllocations;
    }
    // malloc(0) may return null, which would pass for exhaustion here; asking for one byte avoids
    // that.
    if (void* p = std::malloc(size != 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (gCountAllocations) {
        ++gAllocations;
    }
    const auto alignment = static_cast<std::size_t>(align);
    // Rounds up to the multiple aligned_alloc asks for: 100 bytes at alignment 64 become 163 / 64
    // * 64 = 128.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded != 0 ? rounded : alignment)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
