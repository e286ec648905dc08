/*
 * Replaces the global allocation operators of this test binary. Every form of new goes through
 * tracked_alloc, which adds the requested size to an atomic live total and raises the peak. Every
 * delete goes through tracked_free, which subtracts the size read back from the block.
 */
#include "heap_tracker.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every operator new block carries its size in front, so the live total is known.
namespace {

constexpr std::size_t HEADER = 16;  // keeps the block aligned for any fundamental type
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* tracked_alloc(std::size_t size) {
    void* raw = std::malloc(size + HEADER);
    if (raw == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(raw) = size;
    const std::size_t live = g_live += size;
    // Retries until the peak is at least this live total; a failed compare_exchange_weak reloads
    // peak, so a larger peak set by another thread ends the loop.
    for (std::size_t peak = g_peak.load(); live > peak && !g_peak.compare_exchange_weak(peak, live);) {
    }
    return static_cast<char*>(raw) + HEADER;
}

void tracked_free(void* p) noexcept {
    if (p == nullptr) return;
    void* raw = static_cast<char*>(p) - HEADER;
    g_live -= *static_cast<std::size_t*>(raw);
    std::free(raw);
}

}  // namespace

void* operator new(std::size_t size) { return tracked_alloc(size); }
void* operator new[](std::size_t size) { return tracked_alloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return tracked_alloc(size);
    } catch (...) {
        return nullptr;
    }
}
// The array form shares the scalar form, so a failed allocation also gives nullptr here.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { tracked_free(p); }
void operator delete[](void* p) noexcept { tracked_free(p); }
void operator delete(void* p, std::size_t) noexcept { tracked_free(p); }
void operator delete[](void* p, std::size_t) noexcept { tracked_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { tracked_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { tracked_free(p); }

namespace quarvel::test {

std::size_t live_heap_bytes() { return g_live.load(); }
std::size_t peak_heap_bytes() { return g_peak.load(); }
// Resets the peak to the current live total, so a later peak minus a live total read just before
// measures growth within that span.
void reset_heap_peak() { g_peak.store(g_live.load()); }

}  // namespace quarvel::test
