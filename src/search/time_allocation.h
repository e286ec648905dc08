#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/search_limits.h"

namespace quarvel {

constexpr std::int64_t MOVE_OVERHEAD_MS = 50;
constexpr std::int64_t MIN_MOVE_TIME_MS = 10;
// Any time is capped here (about 35 years) before it meets the clock, so huge values cannot overflow.
constexpr std::int64_t MAX_CLOCK_MS = std::int64_t{1} << 40;

// Milliseconds to spend on a move from the side to move's clock.
std::int64_t allocate_time(const Board& board, const SearchLimits& limits);

}  // namespace quarvel
