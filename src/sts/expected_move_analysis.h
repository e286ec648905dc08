#pragma once

#include <cstdint>

#include "board/board.h"
#include "sts/sts_outcome.h"

namespace quarvel {

// Search score of one root move at a depth, from the side to move; the board is
// restored. 0 for a depth below 1 or no move.
std::int32_t evaluate_specific_root_move(Board& board, Move move, std::int32_t depth);

// Rank of the expected move among all root moves sorted by score, and its own
// score, at the depth the search completed. Fills the outcome's expected fields.
void analyse_expected_move(Board& board, Move expected, std::int32_t depth, StsOutcome& outcome);

}  // namespace quarvel
