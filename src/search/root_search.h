#pragma once

#include <utility>
#include <vector>

#include "board/board.h"
#include "board/search_result.h"

namespace quarvel {

using RootScores = std::vector<std::pair<Move, int>>;

// One search of the root to one depth in one window. With rootScores given, no
// tablebase probe is made and one (move, score) pair is appended per searched move.
SearchResult search_root(Board& board, int depth, int alpha, int beta, RootScores* rootScores);

}  // namespace quarvel
