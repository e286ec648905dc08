#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/types.h"
#include "eval/pawn_entry.h"

namespace quarvel {

struct PlyState {
    Move move;
    Piece captured;
    Square captureSquare;
    std::uint8_t castling;
    Square epSquare;
    std::uint16_t halfmoveClock;
};

struct PlyKeys {
    std::uint64_t key;
    std::uint64_t pawnKey;
    Bitboard checkers;
    bool checkersValid;
};

struct Board {
    Bitboard pieces[2][7];
    Bitboard byColor[2];
    Bitboard occupied;
    Piece mailbox[64];
    Color sideToMove;
    int ply;
    PlyState states[MAX_GAME_PLY];
    PlyKeys keys[MAX_GAME_PLY];
    // Written through a const Board by the evaluation, which takes the board as constant.
    mutable std::vector<PawnEntry> pawnTable;
    std::uint64_t pawnTableMask;

    Board();

    void set_fen(const std::string& fen);
    std::string to_fen() const;
    std::string pretty() const;

    void put_piece(Square s, Piece p);
    void remove_piece(Square s);
    void move_piece(Square from, Square to);
    void recompute_zobrist();

    void do_move(Move m);
    void undo_move();
    void do_null_move();
    void undo_null_move();
    void update_zobrist_incremental(Piece moved, Square from, Square to, Piece captured, Piece placed,
                                    Square captureSquare, Square rookFrom, Square rookTo,
                                    std::uint8_t oldCastling, Square oldEp, bool oldEpHashed,
                                    bool newEpHashed);

    Bitboard attackers_to(Square s, Bitboard occ) const;
    Bitboard checkers();
    Bitboard compute_checkers() const;
    Bitboard pinned(Color c) const;
    bool is_repetition() const;
    bool is_insufficient_material() const;
    bool has_mating_material(Color c) const;

    // Pawn-structure cache entry of the current position (filled on a miss).
    const PawnEntry& pawn_entry() const;
};

void init_zobrist();

// The key holds the en-passant file only when a pawn of the side that could take
// attacks the square, pins ignored.
inline bool en_passant_hashed(const Board& b, Square ep, Color capturer) {
    return ep != NO_SQUARE && (b.pieces[capturer][PAWN] & pawn_attacks(capturer ^ 1, ep));
}

// The primitives run inside every make and unmake, so they stay inline.
inline void Board::put_piece(Square s, Piece p) {
    const Bitboard b = square_bb(s);
    mailbox[s] = p;
    pieces[color_of(p)][type_of(p)] |= b;
    byColor[color_of(p)] |= b;
    occupied |= b;
}

inline void Board::remove_piece(Square s) {
    const Piece p = mailbox[s];
    if (p == NO_PIECE) return;
    const Bitboard keep = ~square_bb(s);
    pieces[color_of(p)][type_of(p)] &= keep;
    byColor[color_of(p)] &= keep;
    occupied &= keep;
    mailbox[s] = NO_PIECE;
}

inline void Board::move_piece(Square from, Square to) {
    const Piece p = mailbox[from];
    remove_piece(to);
    const Bitboard fromTo = square_bb(from) | square_bb(to);
    pieces[color_of(p)][type_of(p)] ^= fromTo;
    byColor[color_of(p)] ^= fromTo;
    occupied ^= fromTo;
    mailbox[from] = NO_PIECE;
    mailbox[to] = p;
}

// Asked at every node and by every generation; a hit costs one flag test.
inline Bitboard Board::checkers() {
    PlyKeys& k = keys[ply];
    if (!k.checkersValid) {
        k.checkers = compute_checkers();
        k.checkersValid = true;
    }
    return k.checkers;
}

extern std::uint64_t zPieceSquare[16][64];
extern std::uint64_t zSideToMove;
extern std::uint64_t zCastling[16];
extern std::uint64_t zEnPassantFile[8];
extern bool zobristInit;

}  // namespace quarvel
