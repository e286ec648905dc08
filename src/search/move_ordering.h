#pragma once

#include "board/board.h"
#include "search/search_context.h"

namespace quarvel {

constexpr int TT_MOVE_SCORE = 2000000;
constexpr int GOOD_CAPTURE_OFFSET = 1000000;
constexpr int BAD_CAPTURE_OFFSET = -900000;
constexpr int KILLER1_SCORE = 900000;
constexpr int KILLER2_SCORE = 890000;

// Scores every move of a freshly generated list, then sorts it, highest first.
void score_moves(const Board& board, ScoredMove* moves, int count, const SearchContext& context, int ply,
                 Move ttMove, Move prevMove);

// The one sort of move lists: unstable, highest score first. Node counts depend on it.
void sort_moves(ScoredMove* moves, int count);

// Would the piece on the move's origin attack the enemy king (or, kingOnly false,
// its neighbourhood) from the destination, judged on the board before the move?
bool move_threatens_king(const Board& board, Move move, Color side, bool kingOnly);

bool is_past_opening(const Board& board);
bool heavy_pieces_symmetric(const Board& board);
int material_balance(const Board& board);

}  // namespace quarvel
