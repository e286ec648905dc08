#pragma once

#include "board/board.h"

namespace quarvel {

// Writes the legal moves (only `move` of each element) in the fixed generation order;
// returns their count. The caller zeroes the MAX_MOVES-element buffer first.
int generate_legal(Board& board, ScoredMove* moves, bool tacticalOnly = false);

}  // namespace quarvel
