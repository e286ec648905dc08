/*
 * Constructs a Board with every bitboard, square and per-ply record zeroed. It makes sure the
 * Zobrist and attack tables are initialised before set_fen loads the start position, whose key
 * depends on them.
 */
#include "board/board.h"

#include "board/attacks.h"

namespace quarvel {

namespace {
// Root record with no move, no capture, no en-passant square, a zero clock and castling mask 15.
constexpr PlyState ROOT_STATE = {MOVE_NONE, NO_PIECE, NO_SQUARE, 15, NO_SQUARE, 0};
}

Board::Board()
    : pieces{}, byColor{}, occupied(0), mailbox{}, sideToMove(WHITE), ply(0),
      pawnTable(PAWN_TABLE_SIZE, PawnEntry{}), pawnTableMask(PAWN_TABLE_SIZE - 1) {
    for (PlyState& st : states) st = ROOT_STATE;
    for (PlyKeys& k : keys) k = PlyKeys{0, 0, 0, false};
    init_zobrist();
    init_attacks();
    set_fen(START_FEN);
}

}  // namespace quarvel
