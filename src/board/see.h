#pragma once

#include "board/board.h"

namespace quarvel {

// Static exchange value of a move on the destination square, in centipawns.
int see(const Board& board, Move move);

}  // namespace quarvel
