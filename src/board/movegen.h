#pragma once

#include "board/board.h"

namespace quarvel {

// Writes the legal moves (only `move` of each element, at most MAX_MOVES of them) in
// the fixed generation order and returns their count; a side without a king has none.
// Callers zero the buffer first when they read the other members.
int generate_legal(Board& board, ScoredMove* moves, bool tacticalOnly = false);

}  // namespace quarvel
