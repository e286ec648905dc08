/*
 * Scores pawn structure from the cached pawn entry in st.pawn. For each colour it subtracts
 * weighted counts of isolated, doubled, locked-doubled and backward pawns, then adds for each
 * passed pawn a rank-indexed bonus plus extras that need the live board, and finally a flat bonus
 * per candidate passer.
 */
#include <cstdlib>

#include "board/attacks.h"
#include "config/engine_config.h"
#include "eval/bitboard_masks.h"
#include "eval/piece_terms.h"

namespace quarvel {

namespace {

// The Chebyshev distance, the number of king moves between the squares, e.g. g1 to c8 gives max(4,
// 7) = 7.
int king_distance(Square king, int file, int rank) {
    const int df = std::abs(file_of(king) - file);
    const int dr = std::abs(rank_of(king) - rank);
    return df > dr ? df : dr;
}

void add_pawn_penalties(const PawnEntry& pe, EvalState& st, Color c) {
    const EngineConfig& cfg = g_config;
    const int iso = popcount(pe.isolated[c]);
    const int dbl = popcount(pe.doubled[c]);
    // A locked doubled pawn is also in the doubled set, so it pays both penalties.
    const int locked = popcount(pe.doubledLocked[c]);
    const int back = popcount(pe.backward[c]);
    st.mgScore[c] -= cfg.isolated_pawn_penalty_mg * iso + cfg.doubled_pawn_penalty_mg * dbl +
                     cfg.doubled_pawn_locked_penalty_mg * locked + cfg.backward_pawn_penalty_mg * back;
    st.egScore[c] -= cfg.isolated_pawn_penalty_eg * iso + cfg.doubled_pawn_penalty_eg * dbl +
                     cfg.doubled_pawn_locked_penalty_eg * locked + cfg.backward_pawn_penalty_eg * back;
}

void add_passed_pawn(const Board& board, const PawnEntry& pe, EvalState& st, Color c, Square s) {
    const EngineConfig& cfg = g_config;
    const int file = file_of(s);
    const int rr = relative_rank(c, rank_of(s));
    const Bitboard bit = square_bb(s);
    // rr indexes the per-rank passed-pawn bonus tables.
    st.mgScore[c] += cfg.passed_pawn_bonus_mg[rr];
    st.egScore[c] += cfg.passed_pawn_bonus_eg[rr];

    const Square stop = c == WHITE ? s + 8 : s - 8;
    // Free when the stop square is empty; a pawn whose stop square is off the board also counts as
    // free.
    if (stop < 0 || stop > 63 || !(board.occupied & square_bb(stop))) {
        st.mgScore[c] += cfg.passed_pawn_free_bonus_mg;
        st.egScore[c] += cfg.passed_pawn_free_bonus_eg;
    }
    const Bitboard heavy = board.pieces[c][ROOK] | board.pieces[c][QUEEN];
    // A rook or queen of c on the pawn's file with nothing in between, whether in front of the
    // pawn or behind it.
    if (rook_attacks(s, board.occupied) & file_bb(file) & heavy) {
        st.mgScore[c] += cfg.passed_pawn_supported_bonus_mg;
        st.egScore[c] += cfg.passed_pawn_supported_bonus_eg;
    }
    if (pe.connectedPassed[c] & bit) {
        st.mgScore[c] += cfg.passed_pawn_connected_bonus_mg;
        st.egScore[c] += cfg.passed_pawn_connected_bonus_eg;
    }
    if (pe.outsidePassed[c] & bit) {
        st.mgScore[c] += cfg.passed_pawn_outside_bonus_mg;
        st.egScore[c] += cfg.passed_pawn_outside_bonus_eg;
    }
    const Bitboard ownKing = board.pieces[c][KING];
    const Bitboard enemyKing = board.pieces[c ^ 1][KING];
    if (ownKing && enemyKing) {
        const int promoRank = c == WHITE ? 7 : 0;
        // The gap is the enemy king's distance to the promotion square minus the own king's, e.g.
        // 5 - 2 = 3 when the own king is closer.
        const int gap = king_distance(lsb(enemyKing), file, promoRank) -
                        king_distance(lsb(ownKing), file, promoRank);
        st.egScore[c] += cfg.passed_pawn_king_distance_weight_eg * gap;
    }
}

}  // namespace

void term_pawn_structure(const Board& board, EvalState& st) {
    if (!g_config.pawn_structure_enabled) return;
    const PawnEntry& pe = *st.pawn;
    for (Color c : {WHITE, BLACK}) {
        add_pawn_penalties(pe, st, c);
        // pop_lsb advances the local copy b, leaving the cached passed set untouched.
        for (Bitboard b = pe.passed[c]; b;) add_passed_pawn(board, pe, st, c, pop_lsb(b));
        const int n = popcount(pe.candidates[c]);
        st.mgScore[c] += g_config.passed_pawn_candidate_bonus_mg * n;
        st.egScore[c] += g_config.passed_pawn_candidate_bonus_eg * n;
    }
}

}  // namespace quarvel
