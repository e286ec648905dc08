#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "board/board.h"
#include "board/search_result.h"
#include "search/search_limits.h"

namespace quarvel {

constexpr int DEFAULT_MAX_DEPTH = 64;

using ProgressCallback = std::function<void(const SearchResult&)>;

// A whole search: deadline from the limits, then depth 1, 2, ... with aspiration
// windows; the result of the last completed iteration. The board is restored.
SearchResult iterative_deepening(Board& board, const SearchLimits& limits, const ProgressCallback& callback);

// The predictive stop rule: would an iteration growing time_predictive_growth_factor times
// over the last one's still fit in the milliseconds that remain?
bool next_iteration_fits(std::chrono::nanoseconds lastIteration, std::int64_t remainingMs);

}  // namespace quarvel
