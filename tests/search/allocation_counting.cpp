// Counts the allocations of this test binary with the board tests' counter.
#include "board/allocation_counter.cpp"
