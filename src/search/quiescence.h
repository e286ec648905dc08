#pragma once

#include <cstdint>

#include "board/board.h"

namespace quarvel {

// Fail-soft capture search below the horizon; 0 (meaningless) once g_abort is set.
int quiescence(Board& board, int alpha, int beta, int ply, std::uint64_t& nodes);

// Puts each move's exchange value in its score and sorts, best exchange first.
void sort_captures_by_see(const Board& board, ScoredMove* moves, int count);

}  // namespace quarvel
