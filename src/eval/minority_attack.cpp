/*
 * Rewards a minority attack once the cached pawn entry reports a locked centre and flags the side,
 * which must also still own a rook; only its a- and b-file pawns count.
 */
#include "eval/king_safety.h"

#include "config/engine_config.h"
#include "eval/bitboard_masks.h"

namespace quarvel {

namespace {

constexpr Bitboard FILES_AB_BB = FILE_A_BB | file_bb(1);

}  // namespace

void term_minority_attack(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.minority_attack_enabled || !st.pawn->centerLocked) return;
    for (Color c = WHITE; c <= BLACK; ++c) {
        if (!st.pawn->minorityAttack[c] || !board.pieces[c][ROOK]) continue;
        Bitboard pawns = board.pieces[c][PAWN] & FILES_AB_BB;
        while (pawns) {
            const Square s = pop_lsb(pawns);
            // The rank counted from c's side, so a pawn two ranks further up adds two more of each
            // per-rank bonus.
            const int relativeRank = relative_rank(c, rank_of(s));
            st.mgScore[c] += cfg.minority_attack_bonus_per_rank_mg * relativeRank;
            st.egScore[c] += cfg.minority_attack_bonus_per_rank_eg * relativeRank;
        }
    }
}

}  // namespace quarvel
