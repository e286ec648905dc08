#include "eval/king_safety.h"

#include "board/attacks.h"
#include "config/engine_config.h"

namespace quarvel {

namespace {

Bitboard slider_attacks(PieceType type, Square s, Bitboard occ) {
    if (type == BISHOP) return bishop_attacks(s, occ);
    if (type == ROOK) return rook_attacks(s, occ);
    return bishop_attacks(s, occ) | rook_attacks(s, occ);
}

// Attack set of any piece by its type, as the defenders of a check square use it.
Bitboard piece_attacks(Color c, PieceType type, Square s, Bitboard occ) {
    switch (type) {
        case PAWN: return pawn_attacks(c, s);
        case KNIGHT: return knight_attacks(s);
        case KING: return king_attacks(s);
        default: return slider_attacks(type, s, occ);
    }
}

int slider_weight(PieceType type) {
    const EngineConfig& cfg = g_config;
    if (type == BISHOP) return cfg.king_danger_weight_bishop;
    if (type == ROOK) return cfg.king_danger_weight_rook;
    return cfg.king_danger_weight_queen;
}

// Squares a slider on s would reach with one of its own blockers lifted at a time.
Bitboard xray_attacks(const Board& board, PieceType type, Square s, Bitboard blockers) {
    Bitboard x = 0;
    while (blockers) x |= slider_attacks(type, s, board.occupied ^ square_bb(pop_lsb(blockers)));
    return x;
}

// Danger from c's recorded pieces aiming at the zone, directly or behind one of their own.
int aiming_danger(const Board& board, const EvalState& st, Color c, Bitboard zone) {
    const EngineConfig& cfg = g_config;
    int danger = 0;
    for (int i = 0; i < st.recordCount[c][KNIGHT]; ++i)
        if (st.pieceRecords[c][KNIGHT][i].attacks & zone) danger += cfg.king_danger_weight_knight;
    for (PieceType type = BISHOP; type <= QUEEN; ++type) {
        const int w = slider_weight(type);
        for (int i = 0; i < st.recordCount[c][type]; ++i) {
            const PieceRecord& r = st.pieceRecords[c][type][i];
            if (r.attacks & zone) {
                danger += w;
                continue;
            }
            const Bitboard ownBlockers = r.attacks & board.byColor[c];
            // The lines on an empty board bound every x-ray: most pieces stop here.
            if (ownBlockers && cfg.king_danger_xray_divisor > 0 && (slider_attacks(type, r.square, 0) & zone) &&
                (xray_attacks(board, type, r.square, ownBlockers) & zone))
                danger += w / cfg.king_danger_xray_divisor;
        }
    }
    return danger;
}

// Does one of the defenders in D also guard the king zone?
bool guards_zone(const Board& board, Color e, Bitboard defenders, Bitboard zone) {
    while (defenders) {
        const Square s = pop_lsb(defenders);
        if (piece_attacks(e, type_of(board.mailbox[s]), s, board.occupied) & zone) return true;
    }
    return false;
}

// Every square some piece of e attacks, every king of e included.
Bitboard defended_squares(const Board& board, const EvalState& st, Color e) {
    Bitboard m = st.pawn->pawnAttacks[e];
    for (PieceType type = KNIGHT; type <= QUEEN; ++type) m |= st.pieceAttacks[e][type];
    for (Bitboard kings = board.pieces[e][KING]; kings;) m |= king_attacks(pop_lsb(kings));
    return m;
}

int check_danger(const Board& board, const EvalState& st, Color c, Square k, Bitboard zone) {
    const EngineConfig& cfg = g_config;
    const Color e = c ^ 1;
    const Bitboard occ = board.occupied;
    const Bitboard bishopLines = bishop_attacks(k, occ);
    const Bitboard rookLines = rook_attacks(k, occ);
    const Bitboard checkSquares[4] = {
        st.pieceAttacks[c][KNIGHT] & knight_attacks(k),
        st.pieceAttacks[c][BISHOP] & bishopLines,
        st.pieceAttacks[c][ROOK] & rookLines,
        st.pieceAttacks[c][QUEEN] & (bishopLines | rookLines),
    };
    const int weights[4] = {cfg.king_danger_safe_check_knight, cfg.king_danger_safe_check_bishop,
                            cfg.king_danger_safe_check_rook, cfg.king_danger_safe_check_queen};
    const Bitboard defended = defended_squares(board, st, e);
    int danger = 0;
    for (int i = 0; i < 4; ++i) {
        const Bitboard squares = checkSquares[i] & ~board.byColor[c];
        danger += weights[i] * popcount(squares & ~defended);
        for (Bitboard contested = squares & defended; contested;) {
            const Bitboard defenders = board.attackers_to(pop_lsb(contested), occ) & board.byColor[e];
            if (guards_zone(board, e, defenders, zone)) danger += cfg.king_danger_deflection_bonus;
        }
    }
    return danger;
}

}  // namespace

void term_king_danger(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.king_danger_enabled) return;
    for (Color c = WHITE; c <= BLACK; ++c) {
        const Bitboard enemyKing = board.pieces[c ^ 1][KING];
        if (!enemyKing) continue;
        const Square k = lsb(enemyKing);
        const Bitboard zone = square_bb(k) | king_attacks(k);
        int danger = aiming_danger(board, st, c, zone) + check_danger(board, st, c, k, zone);
        if (!board.pieces[c][QUEEN]) danger = (100 - cfg.king_danger_no_queen_reduction_pct) * danger / 100;
        st.mgScore[c] += danger * cfg.king_danger_scale_mg_pct / 100;
        st.egScore[c] += danger * cfg.king_danger_scale_eg_pct / 100;
    }
}

}  // namespace quarvel
