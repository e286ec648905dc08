#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "board/board.h"
#include "board/search_result.h"
#include "search/search_limits.h"

namespace quarvel {

constexpr std::int64_t MOVE_OVERHEAD_MS = 50;
constexpr std::int64_t MIN_MOVE_TIME_MS = 10;
constexpr int DEFAULT_MAX_DEPTH = 64;
// Any time is capped here (about 35 years) before it meets the clock, so huge values cannot overflow.
constexpr std::int64_t MAX_CLOCK_MS = std::int64_t{1} << 40;

using ProgressCallback = std::function<void(const SearchResult&)>;

// A whole search: deadline from the limits, then depth 1, 2, ... with aspiration
// windows; the result of the last completed iteration. The board is restored.
SearchResult iterative_deepening(Board& board, const SearchLimits& limits, const ProgressCallback& callback);

// The predictive stop rule: would an iteration growing time_predictive_growth_factor times
// over the last one's still fit in the milliseconds that remain?
bool next_iteration_fits(std::chrono::nanoseconds lastIteration, std::int64_t remainingMs);

// Milliseconds to spend on a move from the side to move's clock.
std::int64_t allocate_time(const Board& board, const SearchLimits& limits);

}  // namespace quarvel
