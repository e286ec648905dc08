#pragma once

#include <cstddef>

namespace quarvel::test {

// Bytes of this test binary's operator new blocks alive now, and the most alive
// since the last reset_heap_peak().
std::size_t live_heap_bytes();
std::size_t peak_heap_bytes();
void reset_heap_peak();

}  // namespace quarvel::test
