#pragma once

#include "board/board.h"
#include "board/scores.h"

namespace quarvel {

// No static score may look like a mate or tablebase score, nor overflow a 16-bit table slot.
constexpr int EVAL_LIMIT = TB_WIN_SCORE - MAX_PLY - 1;

// Static score in centipawns from the side to move; alpha and beta only steer the lazy exits.
int evaluate(const Board& board, int alpha, int beta);

// Game phase 0..MAX_PHASE from the pieces on the board.
int compute_phase(const Board& board);

}  // namespace quarvel
