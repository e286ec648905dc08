#pragma once

#include "board/board.h"

namespace quarvel {

// Writes the legal moves (only `move` of each element, at most MAX_MOVES of them) in
// the fixed generation order and returns their count; a side without a king has none.
// Callers zero the buffer first when they read the other members.
int generate_legal(Board& board, ScoredMove* moves, bool tacticalOnly = false);

// The same list, also for a board whose history has no record left (where
// generate_legal refuses, as no move could be made there): for answering a move
// without searching.
int generate_legal_in_full_history(Board& board, ScoredMove* moves);

}  // namespace quarvel
