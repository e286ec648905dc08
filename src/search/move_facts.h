#pragma once

#include "board/board.h"

namespace quarvel {

// A capture takes a piece: en passant, or a move onto an occupied square (castling never does).
inline bool is_capture(const Board& board, Move m) {
    return move_kind(m) == EN_PASSANT || board.mailbox[move_to(m)] != NO_PIECE;
}

// Type of the piece a capture takes, judged before the move.
inline PieceType captured_type(const Board& board, Move m) {
    return move_kind(m) == EN_PASSANT ? PAWN : type_of(board.mailbox[move_to(m)]);
}

// Exactly one piece gives check: the kind of check that extends.
inline bool in_single_check(Board& board) {
    const Bitboard checkers = board.checkers();
    return checkers != 0 && (checkers & (checkers - 1)) == 0;
}

}  // namespace quarvel
