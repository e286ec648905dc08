#include "eval/king_safety.h"

#include <algorithm>

#include "config/engine_config.h"
#include "eval/bitboard_masks.h"

namespace quarvel {

namespace {

// Rank distance from `rank` to the closest square of a non-empty set within one file: the
// nearest square above the rank and the nearest at or below it are the only candidates.
int nearest_rank_distance(Bitboard set, int rank) {
    const Bitboard atOrBelow = rank_bb(rank) | (rank_bb(rank) - 1);
    const Bitboard above = set & ~atOrBelow;
    const Bitboard below = set & atOrBelow;
    const int up = above ? rank_of(lsb(above)) - rank : 7;
    const int down = below ? rank - rank_of(msb(below)) : 7;
    return std::min(up, down);
}

// One bit per file (bit f for file f) that holds a square of b.
int occupied_files(Bitboard b) {
    b |= b >> 32;
    b |= b >> 16;
    b |= b >> 8;
    return static_cast<int>(b & 0xFF);
}

// Shelter of the king of c on k, with the enemy storm unless it is skipped.
int shelter_score(const Board& board, Color c, Square k, bool withStorm) {
    const EngineConfig& cfg = g_config;
    const int kingFile = file_of(k);
    const int kingRank = rank_of(k);
    const Bitboard files = file_bb(kingFile) | adjacent_files_bb(kingFile);
    const Bitboard own = board.pieces[c][PAWN] & files;
    // Per file: the bonus for each own pawn, or the penalty when there is none.
    const int openFiles = popcount(occupied_files(files) & ~occupied_files(own));
    int s = cfg.king_shelter_bonus_per_pawn * popcount(own) - cfg.king_open_file_penalty * openFiles;
    if (!withStorm) return s;
    for (int stormed = occupied_files(board.pieces[c ^ 1][PAWN] & files); stormed; stormed &= stormed - 1) {
        const Bitboard stormers = board.pieces[c ^ 1][PAWN] & file_bb(lsb(static_cast<Bitboard>(stormed)));
        const int p = cfg.king_storm_penalty_base -
                      cfg.king_storm_penalty_per_rank_away * nearest_rank_distance(stormers, kingRank);
        if (p > 0) s -= p;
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
