#include "eval/threats.h"

#include "config/engine_config.h"
#include "eval/bitboard_masks.h"

namespace quarvel {

void term_initiative(const Board& board, int& egDiff) {
    if (!g_config.initiative_enabled) return;
    const Bitboard pawns = board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN];
    // Pawns on both wings keep the stronger side's winning chances alive.
    if (!(pawns & QUEEN_SIDE_BB) || !(pawns & KING_SIDE_BB)) return;
    if (egDiff > 0)
        egDiff += g_config.initiative_both_flanks_bonus;
    else if (egDiff < 0)
        egDiff -= g_config.initiative_both_flanks_bonus;
}

}  // namespace quarvel
