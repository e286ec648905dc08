/*
 * Scales down the endgame score difference in opposite-coloured bishop endings, where each side
 * has exactly one bishop and no knight, rook or queen; pawns are allowed.
 */
#include "eval/threats.h"

#include "config/engine_config.h"

namespace quarvel {

namespace {

// 0 or 1 by square colour, e.g. a1 gives 0 and b1 gives 1.
int square_colour(Square s) { return (file_of(s) + rank_of(s)) & 1; }

bool opposite_bishops_only(const Board& board) {
    for (Color c = WHITE; c <= BLACK; ++c) {
        if (popcount(board.pieces[c][BISHOP]) != 1) return false;
        if (board.pieces[c][KNIGHT] | board.pieces[c][ROOK] | board.pieces[c][QUEEN]) return false;
    }
    return square_colour(lsb(board.pieces[WHITE][BISHOP])) != square_colour(lsb(board.pieces[BLACK][BISHOP]));
}

}  // namespace

void term_scale_factor(const Board& board, EvalState&, int& egDiff) {
    if (!g_config.scale_factor_enabled || !opposite_bishops_only(board)) return;
    egDiff = egDiff * g_config.opposite_bishop_scale_pct / 100;
}

}  // namespace quarvel
