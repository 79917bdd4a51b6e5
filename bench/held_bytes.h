#pragma once
// Every allocation of the program counted: operator new and delete replaced by
// malloc and free with the usable size of each block added and taken off, and
// the most held at once since the last reset. Included by one source of a
// benchmark program (the replacement is program-wide).
#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace bench {

// Bytes allocated through operator new, now and at most since the last reset
// (a benchmark resets peakBytes to heldBytes before what it measures).
inline std::atomic<std::size_t> heldBytes{0}, peakBytes{0};

inline void CountAllocation(void* p) {
    if (!p) return;
    const std::size_t now = heldBytes += malloc_usable_size(p);
    std::size_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace bench

// The replaced pair frees with free() what operator new took with malloc().
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    bench::CountAllocation(p);
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    if (!p) return;
    bench::heldBytes -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
