#include "eval/king_safety.h"

#include "board/attacks.h"
#include "config/engine_config.h"
#include "eval/bitboard_masks.h"

namespace quarvel {

namespace {

// Lines of a bishop, or of a rook when straight, on an empty board: they bound every attack
// set, and reading them spares the large attack tables when nothing can be on those lines.
constexpr Bitboard empty_board_lines(Square s, bool straight) {
    Bitboard lines = 0;
    for (int dir = 0; dir < 4; ++dir) {
        const int df = straight ? (dir == 0) - (dir == 1) : (dir & 1 ? 1 : -1);
        const int dr = straight ? (dir == 2) - (dir == 3) : (dir & 2 ? 1 : -1);
        for (int f = file_of(s) + df, r = rank_of(s) + dr; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr)
            lines |= square_bb(make_square(f, r));
    }
    return lines;
}

struct LineTable {
    Bitboard bishop[64];
    Bitboard rook[64];
};

constexpr LineTable make_line_table() {
    LineTable t{};
    for (Square s = 0; s < 64; ++s) {
        t.bishop[s] = empty_board_lines(s, false);
        t.rook[s] = empty_board_lines(s, true);
    }
    return t;
}

constexpr LineTable emptyBoardLines = make_line_table();
static_assert(emptyBoardLines.rook[0] == 0x01010101010101FEULL && emptyBoardLines.bishop[0] == 0x8040201008040200ULL);

Bitboard slider_lines(PieceType type, Square s) {
    if (type == BISHOP) return emptyBoardLines.bishop[s];
    if (type == ROOK) return emptyBoardLines.rook[s];
    return emptyBoardLines.bishop[s] | emptyBoardLines.rook[s];
}

Bitboard slider_attacks(PieceType type, Square s, Bitboard occ) {
    if (type == BISHOP) return bishop_attacks(s, occ);
    if (type == ROOK) return rook_attacks(s, occ);
    return bishop_attacks(s, occ) | rook_attacks(s, occ);
}

// Attack set of a knight or a slider.
Bitboard piece_attacks(PieceType type, Square s, Bitboard occ) {
    return type == KNIGHT ? knight_attacks(s) : slider_attacks(type, s, occ);
}

int slider_weight(PieceType type) {
    const EngineConfig& cfg = g_config;
    if (type == BISHOP) return cfg.king_danger_weight_bishop;
    if (type == ROOK) return cfg.king_danger_weight_rook;
    return cfg.king_danger_weight_queen;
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
            // Each own blocker is the first piece on its own ray, so lifting them all at once
            // reaches the union of the squares that lifting each alone would.
            const Bitboard ownBlockers = r.attacks & board.byColor[c];
            if (ownBlockers && cfg.king_danger_xray_divisor > 0 && (slider_lines(type, r.square) & zone) &&
                (slider_attacks(type, r.square, board.occupied ^ ownBlockers) & zone))
                danger += w / cfg.king_danger_xray_divisor;
        }
    }
    return danger;
}

// Squares attacked by a set of pawns of colour c, by whole-board shifts.
Bitboard pawn_set_attacks(Color c, Bitboard pawns) {
    const Bitboard west = pawns & ~FILE_A_BB;
    const Bitboard east = pawns & ~FILE_H_BB;
    return c == WHITE ? (west << 7) | (east << 9) : (west >> 9) | (east >> 7);
}

// The squares attacked by those pieces of e that also guard the king zone. A defended check
// square earns the deflection exactly when it lies here, since a piece attacks a square
// exactly when it is among that square's attackers.
Bitboard zone_guard_attacks(const Board& board, const EvalState& st, Color e, Bitboard zone) {
    // A pawn of e attacks the zone from where a pawn of the other colour on the zone would attack.
    const Bitboard guardingPawns = board.pieces[e][PAWN] & pawn_set_attacks(e ^ 1, zone);
    Bitboard g = pawn_set_attacks(e, guardingPawns);
    for (Bitboard kings = board.pieces[e][KING]; kings;) {
        const Bitboard a = king_attacks(pop_lsb(kings));
        if (a & zone) g |= a;
    }
    for (PieceType type = KNIGHT; type <= QUEEN; ++type) {
        const int count = st.recordCount[e][type];
        for (int i = 0; i < count; ++i) {
            const Bitboard a = st.pieceRecords[e][type][i].attacks;
            if (a & zone) g |= a;
        }
        if (count < MAX_RECORDED_PIECES) continue;
        // Pieces beyond the records: skip the recorded ones, which come first in square order.
        Bitboard rest = board.pieces[e][type];
        for (int i = 0; i < count; ++i) pop_lsb(rest);
        while (rest) {
            const Bitboard a = piece_attacks(type, pop_lsb(rest), board.occupied);
            if (a & zone) g |= a;
        }
    }
    return g;
}

// Every square some piece of e attacks, every king of e included.
Bitboard defended_squares(const Board& board, const EvalState& st, Color e) {
    Bitboard m = st.allAttacks[e];
    for (Bitboard kings = board.pieces[e][KING]; kings;) m |= king_attacks(pop_lsb(kings));
    return m;
}

int check_danger(const Board& board, const EvalState& st, Color c, Square k, Bitboard zone) {
    const EngineConfig& cfg = g_config;
    const Color e = c ^ 1;
    const Bitboard occ = board.occupied;
    const Bitboard queens = st.pieceAttacks[c][QUEEN];
    const Bitboard bishopLines =
        (st.pieceAttacks[c][BISHOP] | queens) & emptyBoardLines.bishop[k] ? bishop_attacks(k, occ) : 0;
    const Bitboard rookLines =
        (st.pieceAttacks[c][ROOK] | queens) & emptyBoardLines.rook[k] ? rook_attacks(k, occ) : 0;
    const Bitboard notOwn = ~board.byColor[c];
    const Bitboard checkSquares[4] = {
        st.pieceAttacks[c][KNIGHT] & knight_attacks(k) & notOwn,
        st.pieceAttacks[c][BISHOP] & bishopLines & notOwn,
        st.pieceAttacks[c][ROOK] & rookLines & notOwn,
        st.pieceAttacks[c][QUEEN] & (bishopLines | rookLines) & notOwn,
    };
    const int weights[4] = {cfg.king_danger_safe_check_knight, cfg.king_danger_safe_check_bishop,
                            cfg.king_danger_safe_check_rook, cfg.king_danger_safe_check_queen};
    const Bitboard defended = defended_squares(board, st, e);
    int danger = 0;
    Bitboard contested = 0;
    for (int i = 0; i < 4; ++i) {
        danger += weights[i] * popcount(checkSquares[i] & ~defended);
        contested |= checkSquares[i] & defended;
    }
    if (!contested) return danger;
    const Bitboard deflecting = zone_guard_attacks(board, st, e, zone);
    for (int i = 0; i < 4; ++i)
        danger += cfg.king_danger_deflection_bonus * popcount(checkSquares[i] & defended & deflecting);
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
