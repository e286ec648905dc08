#include "eval/king_safety.h"

#include <algorithm>
#include <cstdlib>

#include "config/engine_config.h"
#include "eval/bitboard_masks.h"

namespace quarvel {

namespace {

// Rank distance from `rank` to the closest square of a non-empty set.
int nearest_rank_distance(Bitboard set, int rank) {
    int best = 7;
    while (set) best = std::min(best, std::abs(rank_of(pop_lsb(set)) - rank));
    return best;
}

// Shelter of the king of c on k, with the enemy storm unless it is skipped.
int shelter_score(const Board& board, Color c, Square k, bool withStorm) {
    const EngineConfig& cfg = g_config;
    const Bitboard own = board.pieces[c][PAWN];
    const Bitboard enemy = board.pieces[c ^ 1][PAWN];
    const int kingFile = file_of(k);
    const int kingRank = rank_of(k);
    int s = 0;
    for (int f = std::max(kingFile - 1, 0); f <= std::min(kingFile + 1, 7); ++f) {
        const int n = popcount(own & file_bb(f));
        if (n > 0)
            s += cfg.king_shelter_bonus_per_pawn * n;
        else
            s -= cfg.king_open_file_penalty;
        const Bitboard stormers = enemy & file_bb(f);
        if (withStorm && stormers) {
            const int p = cfg.king_storm_penalty_base -
                          cfg.king_storm_penalty_per_rank_away * nearest_rank_distance(stormers, kingRank);
            if (p > 0) s -= p;
        }
    }
    return s;
}

// Own pawns closing in on the enemy king on k.
int chain_storm_bonus(const Board& board, Color c, Square k) {
    const EngineConfig& cfg = g_config;
    const Bitboard own = board.pieces[c][PAWN];
    const int kingFile = file_of(k);
    const int kingRank = rank_of(k);
    int b = 0;
    for (int f = std::max(kingFile - 1, 0); f <= std::min(kingFile + 1, 7); ++f) {
        const Bitboard pawns = own & file_bb(f);
        if (!pawns) continue;
        const int d = nearest_rank_distance(pawns, kingRank);
        b += std::max(0, cfg.chain_storm_bonus_base - cfg.chain_storm_bonus_per_rank_away * d);
    }
    return b;
}

}  // namespace

void term_king_shelter(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.king_shelter_enabled) return;
    const bool centerLocked = st.pawn->centerLocked != 0;
    // A locked centre hands the storm over to the chain-storm term.
    const bool withStorm = !(cfg.chain_storm_enabled && centerLocked);
    for (Color c = WHITE; c <= BLACK; ++c) {
        if (!board.pieces[c][KING]) continue;
        int s = shelter_score(board, c, lsb(board.pieces[c][KING]), withStorm);
        if (!board.pieces[c][QUEEN] && centerLocked)
            s = (100 - cfg.king_safety_no_queen_blocked_reduction_pct) * s / 100;
        st.mgScore[c] += s;
    }
}

void term_chain_storm(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.chain_storm_enabled || !st.pawn->centerLocked) return;
    for (Color c = WHITE; c <= BLACK; ++c) {
        const Bitboard enemyKing = board.pieces[c ^ 1][KING];
        if (!enemyKing) continue;
        const int b = chain_storm_bonus(board, c, lsb(enemyKing));
        if (b == 0) continue;
        int pct = board.pieces[c][QUEEN] ? 100 : 100 - cfg.chain_storm_no_queen_reduction_pct;
        if (!board.pieces[c][ROOK]) pct -= cfg.chain_storm_no_rook_reduction_pct;
        pct = std::max(pct, 0);
        st.mgScore[c] += b * pct / 100;
    }
}

}  // namespace quarvel
