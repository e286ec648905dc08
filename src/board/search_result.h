#pragma once

#include <cstdint>
#include <vector>

#include "board/types.h"

namespace quarvel {

// Outcome of a search or of one completed iteration.
struct SearchResult {
    Move bestMove = MOVE_NONE;
    int score = 0;
    std::uint64_t nodes = 0;
    int depth = 0;
    std::uint64_t timeMs = 0;
    std::vector<Move> pv;
};

}  // namespace quarvel
