#pragma once

#include <vector>

#include "board/board.h"
#include "sts/epd_reader.h"
#include "sts/sts_outcome.h"

namespace quarvel {

// Points of the played move: from the c0 list when there is one, else 10 for any
// expected move. Sets the outcome's score and scoreMax.
void award_points(Board& board, const StsPosition& position, const std::vector<Move>& expectedMoves, Move played,
                  StsOutcome& outcome);

}  // namespace quarvel
