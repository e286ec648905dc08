/*
 * Builds the evaluation working state for term tests as the evaluator's attack pass would leave
 * it, so that a single term can be run and its additions read straight from the accumulators.
 * added_by combines the build and the run for any callable term, and fens_of loads positions from
 * test data with their move counters replaced.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/board.h"
#include "config/engine_config.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"

namespace quarvel::termtest {

// The working state as the terms find it after the attack pass, with every accumulator at zero,
// so that one term's additions can be read off directly.
inline EvalState state_for(const Board& board) {
    const EngineConfig& cfg = g_config;
    EvalState st{};
    const int pawns = popcount(board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]);
    // With fewer pawns than kaufman_pawn_base, k is positive, which lowers the knight and raises
    // the bishop; with the flag off both keep their base values.
    const int k = cfg.kaufman_enabled ? cfg.kaufman_pawn_base - pawns : 0;
    // Indexed by piece type, from PAWN at 1 to QUEEN at 5; the two ends stay 0.
    const int values[7] = {0,
                           cfg.material_pawn,
                           cfg.material_knight - cfg.kaufman_knight_per_missing_pawn * k,
                           cfg.material_bishop + cfg.kaufman_bishop_per_missing_pawn * k,
                           cfg.material_rook,
                           cfg.material_queen,
                           0};
    for (int t = 0; t < 7; ++t) st.pieceValue[t] = values[t];
    st.phase = compute_phase(board);
    // Points into the board's pawn table, which this call fills if needed, so the state stays
    // valid only while that board and slot are unchanged.
    st.pawn = &board.pawn_entry();
    for (Color c = WHITE; c <= BLACK; ++c) {
        // Squares not occupied by own pieces and not attacked by enemy pawns.
        st.mobilityArea[c] = ~(board.byColor[c] | st.pawn->pawnAttacks[c ^ 1]);
        st.allAttacks[c] = st.pawn->pawnAttacks[c];
        // A side without a king gets no king attacks, since lsb has no square to return for an
        // empty board.
        if (board.pieces[c][KING]) st.allAttacks[c] |= king_attacks(lsb(board.pieces[c][KING]));
        for (PieceType type = KNIGHT; type <= QUEEN; ++type) {
            for (Bitboard b = board.pieces[c][type]; b;) {
                const Square s = pop_lsb(b);
                const Bitboard a = type == KNIGHT   ? knight_attacks(s)
                                   : type == BISHOP ? bishop_attacks(s, board.occupied)
                                   : type == ROOK   ? rook_attacks(s, board.occupied)
                                                    : queen_attacks(s, board.occupied);
                st.allAttacks[c] |= a;
                st.pieceAttacks[c][type] |= a;
                // Past MAX_RECORDED_PIECES pieces of one type, attacks still join the maps but no
                // record is kept.
                if (st.recordCount[c][type] < MAX_RECORDED_PIECES)
                    st.pieceRecords[c][type][st.recordCount[c][type]++] = {s, a};
            }
        }
    }
    return st;
}

// What one term adds, per colour and accumulator.
struct Added {
    int mg[2];
    int eg[2];
};

// state_for starts every accumulator at 0, so the returned scores are exactly what the term added,
// per colour and phase.
template <class Term>
Added added_by(const Board& board, Term term) {
    EvalState st = state_for(board);
    term(board, st);
    return {{st.mgScore[WHITE], st.mgScore[BLACK]}, {st.egScore[WHITE], st.egScore[BLACK]}};
}

// FENs of a test-data file whose lines start with a FEN (4 or 6 fields).
inline std::vector<std::string> fens_of(const std::string& relativePath) {
    std::ifstream in(std::string(QUARVEL_TEST_DATA) + "/" + relativePath);
    std::vector<std::string> fens;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string placement, side, castling, ep;
        if (!(words >> placement >> side >> castling >> ep)) continue;
        fens.push_back(placement + " " + side + " " + castling + " " + ep + " 0 1");
    }
    return fens;
}

}  // namespace quarvel::termtest
