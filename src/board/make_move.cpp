/*
 * Makes and unmakes moves on the Board. Each make pushes one PlyState and one PlyKeys record at
 * the new ply. The hash and the pawn-only hash are updated from the previous ply's keys rather
 * than recomputed. Unmake reads the move and capture back from states[ply] and restores the
 * pieces. The keys of lower plies are left as they were, so nothing needs rehashing. Null moves
 * follow the same push and pop pattern, but change only the side to move and the en-passant state.
 */
#include <stdexcept>

#include "board/attacks.h"
#include "board/board.h"

namespace quarvel {

namespace {

constexpr Square A1 = 0, H1 = 7;
constexpr Square A8 = 56, H8 = 63;

// Rights that survive a move touching the square (as origin or destination).
constexpr std::uint8_t rights_kept_by(Square s) {
    switch (s) {
        case A1: return static_cast<std::uint8_t>(15 & ~CASTLE_WQ);
        case H1: return static_cast<std::uint8_t>(15 & ~CASTLE_WK);
        case A8: return static_cast<std::uint8_t>(15 & ~CASTLE_BQ);
        case H8: return static_cast<std::uint8_t>(15 & ~CASTLE_BK);
        default: return 15;
    }
}

}  // namespace

void Board::do_move(Move m) {
    // Refusing beyond MAX_GAME_PLY − 2 keeps the write at ply + 1 inside the states and keys
    // arrays.
    if (ply > MAX_GAME_PLY - 2) throw std::runtime_error("MAX_GAME_PLY dépassé");
    const Color us = sideToMove;
    const Color them = us ^ 1;
    const Square from = move_from(m);
    const Square to = move_to(m);
    const int kind = move_kind(m);
    const Piece mover = mailbox[from];

    // Read before any piece moves. For en passant the capture square differs from the destination.
    const Square captureSquare = capture_square(m);
    const Piece captured = mailbox[captureSquare];
    const PlyState& prev = states[ply];
    const std::uint8_t oldRights = prev.castling;
    const Square oldEp = prev.epSquare;
    // Computed on the board before the move, because it depends on the mover's pawns as they
    // stood.
    const bool oldEpHashed = en_passant_hashed(*this, oldEp, us);

    // The captured piece is removed first, so an en-passant pawn that is not on the destination
    // square is also cleared.
    if (captured != NO_PIECE) remove_piece(captureSquare);
    move_piece(from, to);

    Piece placed = mover;
    Square rookFrom = NO_SQUARE;
    Square rookTo = NO_SQUARE;
    if (kind == CASTLING) {
        const RookHop hop = castling_rook(to);
        rookFrom = hop.from;
        rookTo = hop.to;
        move_piece(rookFrom, rookTo);
    } else if (kind == PROMOTION) {
        // Promotion pieces follow KNIGHT in order, so the move's promotion index picks the piece
        // type.
        placed = make_piece(us, KNIGHT + move_promo_index(m));
        remove_piece(to);
        put_piece(to, placed);
    }

    std::uint16_t clock = static_cast<std::uint16_t>(prev.halfmoveClock + 1);
    Square newEp = NO_SQUARE;
    bool newEpHashed = false;
    if (type_of(mover) == PAWN) {
        clock = 0;
        // A two-rank pawn step sets the square it passed over. For e2–e4, ranks 1 and 3 give rank
        // 2, which is e3.
        if (rank_of(from) - rank_of(to) == 2 || rank_of(to) - rank_of(from) == 2) {
            newEp = make_square(file_of(from), (rank_of(from) + rank_of(to)) / 2);
            newEpHashed = en_passant_hashed(*this, newEp, them);
        }
    } else if (captured != NO_PIECE) {
        clock = 0;
    }

    std::uint8_t newRights = oldRights & rights_kept_by(from) & rights_kept_by(to);
    if (mover == W_KING) newRights &= static_cast<std::uint8_t>(~(CASTLE_WK | CASTLE_WQ));
    if (mover == B_KING) newRights &= static_cast<std::uint8_t>(~(CASTLE_BK | CASTLE_BQ));

    // states[ply] must be written before the key update, which reads its castling and en-passant
    // square.
    ++ply;
    states[ply] = PlyState{m, captured, captureSquare, newRights, newEp, clock};
    sideToMove = them;
    update_zobrist_incremental(mover, from, to, captured, placed, captureSquare, rookFrom, rookTo, oldRights, oldEp,
                               oldEpHashed, newEpHashed);
}

void Board::update_zobrist_incremental(Piece moved, Square from, Square to, Piece captured, Piece placed,
                                       Square captureSquare, Square rookFrom, Square rookTo,
                                       std::uint8_t oldCastling, Square oldEp, bool oldEpHashed,
                                       bool newEpHashed) {
    const PlyKeys& prev = keys[ply - 1];
    // Using placed at the destination handles promotions, where the piece that arrives is not the
    // pawn that left.
    std::uint64_t key = prev.key ^ zPieceSquare[moved][from] ^ zPieceSquare[placed][to];
    std::uint64_t pawnKey = prev.pawnKey;
    if (captured != NO_PIECE) {
        key ^= zPieceSquare[captured][captureSquare];
        if (type_of(captured) == PAWN) pawnKey ^= zPieceSquare[captured][captureSquare];
    }
    if (rookFrom != NO_SQUARE) {
        const Piece rook = color_of(moved) == WHITE ? W_ROOK : B_ROOK;
        key ^= zPieceSquare[rook][rookFrom] ^ zPieceSquare[rook][rookTo];
    }
    // The castling term is indexed by the whole 4-bit rights value, so the old entry is removed
    // and the new one added even when nothing changed.
    key ^= zCastling[oldCastling] ^ zCastling[states[ply].castling] ^ zSideToMove;
    if (oldEpHashed) key ^= zEnPassantFile[oldEp & 7];
    if (newEpHashed) key ^= zEnPassantFile[states[ply].epSquare & 7];
    if (type_of(moved) == PAWN) {
        pawnKey ^= zPieceSquare[moved][from];
        // A promoted pawn leaves the pawn key without returning to it.
        if (placed == moved) pawnKey ^= zPieceSquare[placed][to];
    }
    keys[ply] = PlyKeys{key, pawnKey, 0, false};
}

void Board::undo_move() {
    if (ply == 0) throw std::runtime_error("undo_move sur la position racine");
    const PlyState& st = states[ply];
    const Move m = st.move;
    const Square from = move_from(m);
    const Square to = move_to(m);
    const int kind = move_kind(m);
    // For castling the king goes back first, then the rook hop found from the king's destination
    // is reversed.
    if (kind == CASTLING) {
        move_piece(to, from);
        const RookHop hop = castling_rook(to);
        move_piece(hop.to, hop.from);
    } else if (kind == PROMOTION) {
        remove_piece(to);
        // sideToMove is still the opponent at this point, so sideToMove ^ 1 is the mover, whose
        // pawn is put back before it returns to its origin.
        put_piece(to, make_piece(sideToMove ^ 1, PAWN));
        move_piece(to, from);
    } else {
        move_piece(to, from);
    }
    // The captured piece is restored only after the mover has left the square, at the recorded
    // capture square.
    if (st.captured != NO_PIECE) put_piece(st.captureSquare, st.captured);
    sideToMove ^= 1;
    --ply;
}

// Passing the turn removes any en-passant square and its hash term, keeps the castling rights, and
// carries the halfmove clock over unchanged.
void Board::do_null_move() {
    if (ply > MAX_GAME_PLY - 2) throw std::runtime_error("MAX_GAME_PLY dépassé (do_null_move)");
    const PlyState& prev = states[ply];
    const bool oldEpHashed = en_passant_hashed(*this, prev.epSquare, sideToMove);
    std::uint64_t key = keys[ply].key ^ zSideToMove;
    if (oldEpHashed) key ^= zEnPassantFile[prev.epSquare & 7];
    const std::uint64_t pawnKey = keys[ply].pawnKey;
    const PlyState next{MOVE_NONE, NO_PIECE, NO_SQUARE, prev.castling, NO_SQUARE, prev.halfmoveClock};
    ++ply;
    states[ply] = next;
    keys[ply] = PlyKeys{key, pawnKey, 0, false};
    sideToMove ^= 1;
}

// Only the side and the ply need restoring, because the null move changed no piece and left lower
// plies untouched.
void Board::undo_null_move() {
    if (ply == 0) throw std::runtime_error("undo_null_move sur la position racine");
    sideToMove ^= 1;
    --ply;
}

}  // namespace quarvel
