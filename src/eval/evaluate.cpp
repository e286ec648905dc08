/*
 * Computes the static score: material plus piece-square values, then pawn structure, then
 * per-piece attack sets and a chain of positional terms, blended by game phase. One EvalState per
 * call carries the work, with white-minus-black sums negated for Black at the end. The order is
 * fixed: reset_state, then set_piece_values before add_material_and_tables, and the pawn entry
 * before pawn terms and attack passes. Both attack passes run before the terms, since
 * term_king_danger reads the records they fill. Two optional lazy exits return early when the
 * partial score lies far outside the window.
 */
#include "eval/evaluate.h"

#include "board/attacks.h"
#include "config/engine_config.h"
#include "eval/eval_state.h"
#include "eval/king_safety.h"
#include "eval/piece_terms.h"
#include "eval/threats.h"

namespace quarvel {

namespace {

// Any type outside PAWN to QUEEN falls to the king table. add_material_and_tables passes only PAWN
// through KING.
const std::int32_t* middlegame_table(PieceType type) {
    switch (type) {
        case PAWN: return g_config.pst_pawn_mg;
        case KNIGHT: return g_config.pst_knight_mg;
        case BISHOP: return g_config.pst_bishop_mg;
        case ROOK: return g_config.pst_rook_mg;
        case QUEEN: return g_config.pst_queen_mg;
        default: return g_config.pst_king_mg;
    }
}

const std::int32_t* endgame_table(PieceType type) {
    switch (type) {
        case PAWN: return g_config.pst_pawn_eg;
        case KNIGHT: return g_config.pst_knight_eg;
        case BISHOP: return g_config.pst_bishop_eg;
        case ROOK: return g_config.pst_rook_eg;
        case QUEEN: return g_config.pst_queen_eg;
        default: return g_config.pst_king_eg;
    }
}

// pieceRecords and phase are left uncleared: records are read only up to recordCount, and phase is
// written by add_material_and_tables.
void reset_state(EvalState& st) {
    for (Color c : {WHITE, BLACK}) {
        st.mgScore[c] = 0;
        st.egScore[c] = 0;
        st.mobilityArea[c] = 0;
        st.allAttacks[c] = 0;
        for (int t = 0; t < 7; ++t) {
            st.pieceAttacks[c][t] = 0;
            st.recordCount[c][t] = 0;
        }
    }
    st.pawn = nullptr;
}

void set_piece_values(EvalState& st, int pawnCount) {
    const EngineConfig& cfg = g_config;
    const int k = cfg.kaufman_enabled ? cfg.kaufman_pawn_base - pawnCount : 0;
    st.pieceValue[0] = 0;
    st.pieceValue[PAWN] = cfg.material_pawn;
    st.pieceValue[KNIGHT] = cfg.material_knight - cfg.kaufman_knight_per_missing_pawn * k;
    st.pieceValue[BISHOP] = cfg.material_bishop + cfg.kaufman_bishop_per_missing_pawn * k;
    st.pieceValue[ROOK] = cfg.material_rook;
    st.pieceValue[QUEEN] = cfg.material_queen;
    // The king carries no material, so only its table entries count.
    st.pieceValue[KING] = 0;
}

void add_material_and_tables(const Board& board, EvalState& st) {
    int phaseSum = 0;
    for (Color c : {WHITE, BLACK}) {
        // XOR with 56 keeps the file and mirrors the rank, so Black reads the White-oriented
        // tables from its own side: square 60 reads entry 4.
        const int flip = c == WHITE ? 0 : 56;
        for (PieceType type = PAWN; type <= KING; ++type) {
            const std::int32_t* mgTable = middlegame_table(type);
            const std::int32_t* egTable = endgame_table(type);
            for (Bitboard b = board.pieces[c][type]; b;) {
                const int index = pop_lsb(b) ^ flip;
                st.mgScore[c] += st.pieceValue[type] + mgTable[index];
                st.egScore[c] += st.pieceValue[type] + egTable[index];
                phaseSum += PhaseWeight[type];
            }
        }
    }
    // The cap keeps more material than the cap from pushing the blend past pure middlegame.
    st.phase = phaseSum < MAX_PHASE ? phaseSum : MAX_PHASE;
}

int blend(const EvalState& st, int egDiff, Color sideToMove) {
    const int mgDiff = st.mgScore[WHITE] - st.mgScore[BLACK];
    // Division truncates toward zero. At phase 12 with mgDiff 100 and egDiff 40, the score is
    // (1200 + 480)/24 = 70. Phase 24 gives pure middlegame and 0 pure endgame.
    const int score = (st.phase * mgDiff + (MAX_PHASE - st.phase) * egDiff) / MAX_PHASE;
    return sideToMove == BLACK ? -score : score;
}

int blend_as_it_stands(const EvalState& st, Color sideToMove) {
    // Takes the endgame difference as it stands, before initiative and scale factor adjust it.
    return blend(st, st.egScore[WHITE] - st.egScore[BLACK], sideToMove);
}

int clamp_score(int score) {
    return score > EVAL_LIMIT ? EVAL_LIMIT : score < -EVAL_LIMIT ? -EVAL_LIMIT : score;
}

bool lazy_allowed(const EvalState& st) {
    return g_config.lazy_eval_enabled && st.phase >= g_config.lazy_eval_min_phase;
}

bool outside_window(int score, int alpha, int beta, int margin) {
    // With alpha 0, beta 50 and margin 300, the exit is taken for scores ≤ −300 or ≥ 350.
    return score <= alpha - margin || score >= beta + margin;
}

Bitboard attack_set(PieceType type, Square s, Bitboard occupied) {
    switch (type) {
        case KNIGHT: return knight_attacks(s);
        case BISHOP: return bishop_attacks(s, occupied);
        case ROOK: return rook_attacks(s, occupied);
        default: return rook_attacks(s, occupied) | bishop_attacks(s, occupied);
    }
}

// Needs st.pawn set, since it dereferences the pawn entry. Only the lowest king square supplies
// king attacks.
void attack_pass(const Board& board, EvalState& st, Color c) {
    const PawnEntry& pe = *st.pawn;
    st.mobilityArea[c] = ~(board.byColor[c] | pe.pawnAttacks[c ^ 1]);
    st.allAttacks[c] = pe.pawnAttacks[c];
    if (board.pieces[c][KING]) st.allAttacks[c] |= king_attacks(lsb(board.pieces[c][KING]));

    for (PieceType type = KNIGHT; type <= QUEEN; ++type) {
        for (Bitboard b = board.pieces[c][type]; b;) {
            const Square s = pop_lsb(b);
            const Bitboard a = attack_set(type, s, board.occupied);
            st.allAttacks[c] |= a;
            st.pieceAttacks[c][type] |= a;
            std::int32_t& count = st.recordCount[c][type];
            // Pieces past the sixteenth of a type still add to attacks and mobility but get no
            // record. zone_guard_attacks rebuilds those from the board by skipping the first
            // recordCount squares.
            if (count < MAX_RECORDED_PIECES) st.pieceRecords[c][type][count++] = {s, a};
            add_mobility(st, c, type, a);
            if (type == ROOK) add_rook_file(board, st, c, s);
        }
    }
}

}  // namespace

int compute_phase(const Board& board) {
    int sum = 0;
    for (Color c : {WHITE, BLACK})
        for (PieceType type = PAWN; type <= KING; ++type)
            sum += PhaseWeight[type] * popcount(board.pieces[c][type]);
    return sum < MAX_PHASE ? sum : MAX_PHASE;
}

int evaluate(const Board& board, int alpha, int beta) {
    const EngineConfig& cfg = g_config;
    const Color us = board.sideToMove;
    EvalState st;
    reset_state(st);

    const int pawnCount = popcount(board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]);
    set_piece_values(st, pawnCount);
    add_material_and_tables(board, st);

    if (lazy_allowed(st) && cfg.lazy_eval_tier1_enabled) {
        const int margin = cfg.lazy_eval_tier1_margin_min +
                           (MAX_PHASE - st.phase) * cfg.lazy_eval_tier1_margin_per_missing_phase +
                           (16 - pawnCount) * cfg.lazy_eval_tier1_margin_per_missing_pawn;
        const int score = blend_as_it_stands(st, us);
        if (outside_window(score, alpha, beta, margin)) return clamp_score(score);
    }

    // The pointer must be set before term_pawn_structure and attack_pass read it.
    st.pawn = &board.pawn_entry();
    term_pawn_structure(board, st);

    if (lazy_allowed(st) && cfg.lazy_eval_tier2_enabled) {
        const int margin =
            cfg.lazy_eval_margin_min + (MAX_PHASE - st.phase) * cfg.lazy_eval_margin_per_missing_phase;
        const int score = blend_as_it_stands(st, us);
        if (outside_window(score, alpha, beta, margin)) return clamp_score(score);
    }

    // Both colours must finish before any term, since terms read the other side's attacks, as
    // defended_squares does.
    attack_pass(board, st, WHITE);
    attack_pass(board, st, BLACK);

    term_king_shelter(board, st);
    term_chain_storm(board, st);
    term_minority_attack(board, st);
    term_king_danger(board, st);
    term_piece_pairs(board, st);
    term_imbalances(board, st);
    term_threats(board, st);
    term_pins(board, st);
    term_threats_extended(board, st);
    term_outposts(board, st);
    term_rook_target_files(board, st);
    term_king_infiltration(board, st);
    term_space(board, st);

    // Initiative and scale factor adjust only this local endgame difference. The middlegame sums
    // stay as accumulated.
    int egDiff = st.egScore[WHITE] - st.egScore[BLACK];
    term_initiative(board, egDiff);
    term_scale_factor(board, st, egDiff);
    return clamp_score(blend(st, egDiff, us));
}

}  // namespace quarvel
