/*
 * Board queries built on attack tables: the attackers of a square, the checkers of the side to
 * move, absolute pins, repetition, and whether either side still has mating material.
 */
#include "board/attacks.h"
#include "board/board.h"

namespace quarvel {

namespace {
constexpr Bitboard DARK_SQUARES = 0xAA55AA55AA55AA55ULL;
}

Bitboard Board::attackers_to(Square s, Bitboard occ) const {
    const Bitboard bishopsQueens = pieces[WHITE][BISHOP] | pieces[BLACK][BISHOP] | pieces[WHITE][QUEEN] |
                                   pieces[BLACK][QUEEN];
    const Bitboard rooksQueens = pieces[WHITE][ROOK] | pieces[BLACK][ROOK] | pieces[WHITE][QUEEN] |
                                 pieces[BLACK][QUEEN];
    // Pawns of one colour that attack s stand where a pawn of the other colour on s would attack,
    // hence the swapped colours; occ lets callers see through pieces they have removed.
    return (pieces[WHITE][PAWN] & pawn_attacks(BLACK, s)) | (pieces[BLACK][PAWN] & pawn_attacks(WHITE, s)) |
           ((pieces[WHITE][KNIGHT] | pieces[BLACK][KNIGHT]) & knight_attacks(s)) |
           ((pieces[WHITE][KING] | pieces[BLACK][KING]) & king_attacks(s)) |
           (bishopsQueens & bishop_attacks(s, occ)) | (rooksQueens & rook_attacks(s, occ));
}

Bitboard Board::compute_checkers() const {
    const Bitboard king = pieces[sideToMove][KING];
    if (!king) return 0;
    return attackers_to(lsb(king), occupied) & byColor[sideToMove ^ 1];
}

Bitboard Board::pinned(Color c) const {
    const Bitboard king = pieces[c][KING];
    if (!king) return 0;
    const Square k = lsb(king);
    const Color them = c ^ 1;
    // Only enemy sliders that would see the king on an empty board can pin.
    Bitboard candidates =
        ((pieces[them][ROOK] | pieces[them][QUEEN]) & rook_attacks(k, 0)) |
        ((pieces[them][BISHOP] | pieces[them][QUEEN]) & bishop_attacks(k, 0));
    Bitboard result = 0;
    while (candidates) {
        const Bitboard between = squares_between(k, pop_lsb(candidates)) & occupied;
        // A piece is pinned when it is the only one between the king and the slider and it is
        // ours; a lone enemy piece there forms no pin.
        if (between && !(between & (between - 1)) && (between & byColor[c])) result |= between;
    }
    return result;
}

bool Board::is_repetition() const {
    // Only positions since the last capture or pawn move can repeat, and only with the same side
    // to move, hence steps of two; ply 10 with clock 4 compares plies 8 and 6.
    const int lo = ply - states[ply].halfmoveClock < 0 ? 0 : ply - states[ply].halfmoveClock;
    for (int i = ply - 2; i >= lo; i -= 2) {
        if (keys[i].key == keys[ply].key) return true;
    }
    return false;
}

bool Board::has_mating_material(Color c) const {
    if (pieces[c][PAWN] | pieces[c][ROOK] | pieces[c][QUEEN]) return true;
    const int knights = popcount(pieces[c][KNIGHT]);
    const Bitboard bishops = pieces[c][BISHOP];
    const int bishopCount = popcount(bishops);
    if (knights + bishopCount <= 1) return false;
    if (knights == 2 && bishopCount == 0) return false;
    // Bishops that all stand on one colour of square count as no mating material, whatever their
    // number.
    if (knights == 0 && (!(bishops & DARK_SQUARES) || !(bishops & ~DARK_SQUARES))) return false;
    return true;
}

bool Board::is_insufficient_material() const { return !has_mating_material(WHITE) && !has_mating_material(BLACK); }

}  // namespace quarvel
