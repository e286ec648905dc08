#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Counts every allocation of the test binary, so the hot paths can be shown to make none.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace quarvel::testing {

long allocation_count() { return g_allocations.load(); }

}  // namespace quarvel::testing
