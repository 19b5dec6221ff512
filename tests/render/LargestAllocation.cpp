/*
 * Replaces the global allocation operators with malloc and free and, while a watch is on, keeps
 * the largest size requested. An instance switches the watch on when built and off when destroyed,
 * through two atomics shared by the whole process. The maximum stays readable until the next
 * constructor clears it.
 */
#include "LargestAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};

void* allocate(size_t size) {
    if (gWatching.load(std::memory_order_relaxed)) {
        size_t seen = gLargest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once this size is stored or another
        // thread has stored one at least as large.
        while (size > seen && !gLargest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    // malloc(0) may return null, which operator new would take for exhausted memory.
    return std::malloc(size ? size : 1);
}
}  // namespace

// Every plain and nothrow form is replaced, so whatever allocates through
// one is freed through the matching one here (malloc and free).
void* operator new(size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return ::operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace render_test {

LargestAllocation::LargestAllocation() {
    gLargest.store(0);
    gWatching.store(true);
}

LargestAllocation::~LargestAllocation() { gWatching.store(false); }

size_t LargestAllocation::bytes() const { return gLargest.load(); }

}  // namespace render_test
