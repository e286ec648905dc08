/*
 * Estimates the material result of a capture sequence on one square by building a swap list. see
 * removes each capturer from a local occupancy and rescans the attackers, so sliders lined up
 * behind it join in. Each side always takes with its cheapest piece by the configured material
 * values. The list is then folded back from the end, so that either side may stop capturing when
 * going on would lose.
 */
#include "board/see.h"

#include <algorithm>
#include <cstdint>

#include "board/attacks.h"
#include "config/engine_config.h"

namespace quarvel {

namespace {

// A king is picked as a capturer only after every attacker with a lower value.
constexpr std::int32_t SEE_KING_VALUE = 20000;
constexpr int MAX_GAINS = 32;

std::int32_t see_value(PieceType type) {
    switch (type) {
    case PAWN: return g_config.material_pawn;
    case KNIGHT: return g_config.material_knight;
    case BISHOP: return g_config.material_bishop;
    case ROOK: return g_config.material_rook;
    case QUEEN: return g_config.material_queen;
    case KING: return SEE_KING_VALUE;
    default: return 0;
    }
}

Bitboard attackers_for(const Board& b, Square to, Bitboard occ) {
    const Bitboard queens = b.pieces[WHITE][QUEEN] | b.pieces[BLACK][QUEEN];
    const Bitboard diagonal = b.pieces[WHITE][BISHOP] | b.pieces[BLACK][BISHOP] | queens;
    const Bitboard straight = b.pieces[WHITE][ROOK] | b.pieces[BLACK][ROOK] | queens;
    const Bitboard knights = b.pieces[WHITE][KNIGHT] | b.pieces[BLACK][KNIGHT];
    const Bitboard kings = b.pieces[WHITE][KING] | b.pieces[BLACK][KING];
    // Masking with occ drops pieces already used in the exchange, even though they remain on the
    // board bitboards.
    return occ & ((diagonal & bishop_attacks(to, occ)) | (straight & rook_attacks(to, occ)) |
                  (b.pieces[WHITE][PAWN] & pawn_attacks(BLACK, to)) |
                  (b.pieces[BLACK][PAWN] & pawn_attacks(WHITE, to)) | (knights & knight_attacks(to)) |
                  (kings & king_attacks(to)));
}

// Cheapest attacker by the configured values; the lowest square among equals.
Square least_valuable(const Board& b, Bitboard attackers) {
    Square best = NO_SQUARE;
    std::int32_t bestValue = 0;
    while (attackers) {
        const Square s = pop_lsb(attackers);
        const std::int32_t value = see_value(type_of(b.mailbox[s]));
        if (best == NO_SQUARE || value < bestValue) {
            best = s;
            bestValue = value;
        }
    }
    return best;
}

}  // namespace

int see(const Board& board, Move move) {
    const Square from = move_from(move);
    const Square to = move_to(move);
    const int kind = move_kind(move);
    const Square victimSquare = capture_square(move);
    const Piece victim = board.mailbox[victimSquare];
    // Quiet moves, quiet promotions included, score zero.
    if (victim == NO_PIECE) return 0;

    const Piece mover = board.mailbox[from];
    Bitboard occ = (board.occupied & ~square_bb(from) & ~square_bb(victimSquare)) | square_bb(to);

    std::int32_t gain[MAX_GAINS];
    gain[0] = see_value(type_of(victim));
    std::int32_t onSquare = see_value(type_of(mover));
    if (kind == PROMOTION) {
        const std::int32_t promoted = see_value(move_promo_index(move) + KNIGHT);
        // A promoting capture also gains the promoted piece minus the pawn, and the promoted piece
        // is what stands to be taken next.
        gain[0] += promoted - onSquare;
        onSquare = promoted;
    }

    Color side = color_of(mover) == WHITE ? BLACK : WHITE;
    Bitboard attackers = attackers_for(board, to, occ);
    int i = 0;
    while (i < MAX_GAINS - 1) {
        const Bitboard ours = attackers & board.byColor[side];
        if (!ours) break;
        const Square capturer = least_valuable(board, ours);
        // Each entry is what the side to capture gains if the sequence stops after this capture:
        // the piece now on the square minus the previous entry.
        gain[i + 1] = onSquare - gain[i];
        occ &= ~square_bb(capturer);
        attackers = attackers_for(board, to, occ);
        ++i;
        side = side == WHITE ? BLACK : WHITE;
        onSquare = see_value(type_of(board.mailbox[capturer]));
    }
    // A side declines a capture that would leave it worse, so gain[j-1] becomes min(gain[j-1],
    // -gain[j]); with pawn 100 and knight 300, a pawn taking a pawn-defended knight lists 300,
    // then -200, and yields 200.
    for (int j = i; j >= 1; --j) gain[j - 1] = -std::max(-gain[j - 1], gain[j]);
    return gain[0];
}

}  // namespace quarvel
