#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/search_context.h"

namespace quarvel {

// Fail-soft principal-variation search of a node below the root; 0 (meaningless)
// once g_abort is set.
int negamax(Board& board, int depth, int alpha, int beta, int ply, std::uint64_t& nodes, SearchContext& context,
            int extensions, Move excludedMove, bool afterNull, Move prevMove);

}  // namespace quarvel
