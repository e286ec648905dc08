#include "eval/threats.h"

#include "board/attacks.h"
#include "board/see.h"
#include "config/engine_config.h"
#include "eval/bitboard_masks.h"

namespace quarvel {

namespace {

void add_both(EvalState& st, Color c, int v) {
    st.mgScore[c] += v;
    st.egScore[c] += v;
}

int pawn_threats(const Board& board, const EvalState& st, Color c) {
    const EngineConfig& cfg = g_config;
    const Color e = c ^ 1;
    const Bitboard attacked = st.pawn->pawnAttacks[c];
    const Bitboard minors = board.pieces[e][KNIGHT] | board.pieces[e][BISHOP];
    const Bitboard majors = board.pieces[e][ROOK] | board.pieces[e][QUEEN];
    return cfg.threat_by_pawn_minor_bonus * popcount(attacked & minors) +
           cfg.threat_by_pawn_major_bonus * popcount(attacked & majors);
}

// The pieces of e other than its king that attack s. The attack maps tell whether any slider
// of e reaches s, which spares most lookups in the large attack tables.
Bitboard capturers_of(const Board& board, const EvalState& st, Color e, Square s) {
    const Bitboard target = square_bb(s);
    const Bitboard queens = board.pieces[e][QUEEN];
    Bitboard a = (board.pieces[e][PAWN] & pawn_attacks(e ^ 1, s)) | (board.pieces[e][KNIGHT] & knight_attacks(s));
    if ((st.pieceAttacks[e][BISHOP] | st.pieceAttacks[e][QUEEN]) & target)
        a |= (board.pieces[e][BISHOP] | queens) & bishop_attacks(s, board.occupied);
    if ((st.pieceAttacks[e][ROOK] | st.pieceAttacks[e][QUEEN]) & target)
        a |= (board.pieces[e][ROOK] | queens) & rook_attacks(s, board.occupied);
    return a;
}

// The attacker of least evaluation value; the lowest square wins a tie.
Square cheapest_attacker(const Board& board, const EvalState& st, Bitboard attackers) {
    Square best = NO_SQUARE;
    int bestValue = 0;
    while (attackers) {
        const Square s = pop_lsb(attackers);
        const int value = st.pieceValue[type_of(board.mailbox[s])];
        if (best == NO_SQUARE || value < bestValue) {
            best = s;
            bestValue = value;
        }
    }
    return best;
}

// What c stands to lose in exchanges started on its pieces.
int exchange_threats(const Board& board, const EvalState& st, Color c) {
    const EngineConfig& cfg = g_config;
    const Color e = c ^ 1;
    // Squares that some enemy piece other than a king attacks; nothing else can be taken.
    Bitboard reached = st.pawn->pawnAttacks[e];
    for (PieceType type = KNIGHT; type <= QUEEN; ++type) reached |= st.pieceAttacks[e][type];
    int penalty = 0;
    for (PieceType type = KNIGHT; type <= QUEEN; ++type) {
        Bitboard pieces = board.pieces[c][type] & reached;
        while (pieces) {
            const Square s = pop_lsb(pieces);
            const Bitboard attackers = capturers_of(board, st, e, s);
            if (!attackers) continue;
            const int v = see(board, make_move(cheapest_attacker(board, st, attackers), s));
            if (v > 0) penalty += cfg.threat_see_penalty_pct * v / 100;
        }
    }
    return penalty;
}

int hanging_pieces(const Board& board, const EvalState& st, Color c) {
    const EngineConfig& cfg = g_config;
    const Color e = c ^ 1;
    int penalty = 0;
    for (PieceType type = KNIGHT; type <= QUEEN; ++type) {
        Bitboard pieces = board.pieces[c][type];
        while (pieces) {
            const Bitboard attackers = board.attackers_to(pop_lsb(pieces), board.occupied);
            if ((attackers & board.byColor[e]) && !(attackers & board.byColor[c]))
                penalty += cfg.hanging_piece_penalty_pct * st.pieceValue[type] / 100;
        }
    }
    return penalty;
}

// Enemy pieces next to the own king that nothing of theirs defends.
int king_threats(const Board& board, Color c, Bitboard targets) {
    if (!board.pieces[c][KING]) return 0;
    const Color e = c ^ 1;
    Bitboard near = targets & king_attacks(lsb(board.pieces[c][KING]));
    int n = 0;
    while (near)
        if (!(board.attackers_to(pop_lsb(near), board.occupied) & board.byColor[e])) ++n;
    return n;
}

// Single pawn pushes to squares no enemy pawn covers that would attack a target.
// Each push square belongs to one pawn, so the pushes are counted on whole sets: the squares
// from which a pawn of c would attack a target are those an enemy pawn on the target attacks.
int safe_pawn_pushes(const Board& board, const EvalState& st, Color c, Bitboard targets) {
    const Bitboard pawns = board.pieces[c][PAWN];
    // Shifting drops the pawns on the last rank, which have no push square.
    const Bitboard pushed = c == WHITE ? pawns << 8 : pawns >> 8;
    const Bitboard safe = pushed & ~board.occupied & ~st.pawn->pawnAttacks[c ^ 1];
    const Bitboard notA = ~FILE_A_BB;
    const Bitboard notH = ~FILE_H_BB;
    const Bitboard attackingTarget = c == WHITE ? ((targets & notA) >> 9) | ((targets & notH) >> 7)
                                                : ((targets & notA) << 7) | ((targets & notH) << 9);
    return popcount(safe & attackingTarget);
}

// Chances against a lone enemy queen: knight forks and line attacks on it.
int queen_threats(const Board& board, const EvalState& st, Color c) {
    const EngineConfig& cfg = g_config;
    const Bitboard queens = board.pieces[c ^ 1][QUEEN];
    if (popcount(queens) != 1) return 0;
    const Square q = lsb(queens);
    int bonus = 0;
    if (st.pieceAttacks[c][KNIGHT] & knight_attacks(q)) bonus += cfg.threat_fork_queen_knight_bonus;
    if ((st.pieceAttacks[c][BISHOP] & bishop_attacks(q, board.occupied)) ||
        (st.pieceAttacks[c][ROOK] & rook_attacks(q, board.occupied)))
        bonus += cfg.threat_fork_queen_bishop_rook_bonus;
    return bonus;
}

}  // namespace

void term_threats(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.threats_enabled) return;
    for (Color c = WHITE; c <= BLACK; ++c) {
        add_both(st, c, pawn_threats(board, st, c));
        add_both(st, c, -(cfg.threat_see_enabled ? exchange_threats(board, st, c) : hanging_pieces(board, st, c)));
    }
}

void term_threats_extended(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.threats_extended_enabled) return;
    for (Color c = WHITE; c <= BLACK; ++c) {
        const Color e = c ^ 1;
        const Bitboard targets = board.byColor[e] & ~board.pieces[e][PAWN] & ~board.pieces[e][KING];
        add_both(st, c, cfg.threat_by_king_bonus * king_threats(board, c, targets));
        const int restricted = popcount(st.allAttacks[c] & st.allAttacks[e] & ~board.byColor[c]);
        st.mgScore[c] += cfg.restricted_piece_bonus_mg * restricted;
        st.egScore[c] += cfg.restricted_piece_bonus_eg * restricted;
        add_both(st, c, cfg.threat_safe_pawn_push_bonus * safe_pawn_pushes(board, st, c, targets));
        add_both(st, c, queen_threats(board, st, c));
    }
}

}  // namespace quarvel
