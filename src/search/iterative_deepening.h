#pragma once

#include <cstdint>
#include <functional>

#include "board/board.h"
#include "board/search_result.h"
#include "search/search_limits.h"

namespace quarvel {

constexpr std::int64_t MOVE_OVERHEAD_MS = 50;
constexpr std::int64_t MIN_MOVE_TIME_MS = 10;
constexpr int DEFAULT_MAX_DEPTH = 64;

using ProgressCallback = std::function<void(const SearchResult&)>;

// A whole search: deadline from the limits, then depth 1, 2, ... with aspiration
// windows; the result of the last completed iteration. The board is restored.
SearchResult iterative_deepening(Board& board, const SearchLimits& limits, const ProgressCallback& callback);

// Milliseconds to spend on a move from the side to move's clock.
std::int64_t allocate_time(const Board& board, const SearchLimits& limits);

}  // namespace quarvel
