/*
 * Core value types and bit encodings. Squares run from a1 = 0 to h8 = 63, rank by rank. Pieces
 * carry their colour in bit 3 and their type in the low three bits. A Move packs origin,
 * destination, kind and promotion index into 16 bits.
 */
#pragma once

#include <cstdint>
#include <string>

namespace quarvel {

using Bitboard = std::uint64_t;
using Square = int;
using Piece = int;
using Color = int;
using PieceType = int;
using Move = std::uint16_t;

// One past the last square, so it never collides with a real one.
constexpr Square NO_SQUARE = 64;

constexpr Color WHITE = 0;
constexpr Color BLACK = 1;

constexpr PieceType PAWN = 1;
constexpr PieceType KNIGHT = 2;
constexpr PieceType BISHOP = 3;
constexpr PieceType ROOK = 4;
constexpr PieceType QUEEN = 5;
constexpr PieceType KING = 6;

constexpr Piece NO_PIECE = 0;
constexpr Piece W_PAWN = 1;
constexpr Piece W_KNIGHT = 2;
constexpr Piece W_BISHOP = 3;
constexpr Piece W_ROOK = 4;
constexpr Piece W_QUEEN = 5;
constexpr Piece W_KING = 6;
// Black codes are the white ones plus 8, so 7, 8 and 15 go unused and tables indexed by piece fit
// in 16 slots.
constexpr Piece B_PAWN = 9;
constexpr Piece B_KNIGHT = 10;
constexpr Piece B_BISHOP = 11;
constexpr Piece B_ROOK = 12;
constexpr Piece B_QUEEN = 13;
constexpr Piece B_KING = 14;

// One bit per right, so any set of rights is a value from 0 to 15.
constexpr std::uint8_t CASTLE_WK = 1;
constexpr std::uint8_t CASTLE_WQ = 2;
constexpr std::uint8_t CASTLE_BK = 4;
constexpr std::uint8_t CASTLE_BQ = 8;

constexpr Move MOVE_NONE = 0;
constexpr int NORMAL = 0;
constexpr int CASTLING = 1;
constexpr int EN_PASSANT = 2;
constexpr int PROMOTION = 3;

constexpr int MAX_MOVES = 256;
constexpr int MAX_GAME_PLY = 1024;

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct ScoredMove {
    Move move;
    std::int32_t score;
    std::int32_t seeValue;
};

constexpr PieceType type_of(Piece p) { return p & 7; }
// Black codes are 9 to 14; NO_PIECE reads as white.
constexpr Color color_of(Piece p) { return p > 8 ? BLACK : WHITE; }
constexpr Piece make_piece(Color c, PieceType t) { return c == BLACK ? 8 + t : t; }

constexpr Square move_from(Move m) { return m & 63; }
constexpr Square move_to(Move m) { return (m >> 6) & 63; }
constexpr int move_kind(Move m) { return (m >> 12) & 3; }
// Promotion index: knight 0, bishop 1, rook 2, queen 3; the piece type is index + 2.
constexpr int move_promo_index(Move m) { return (m >> 14) & 3; }
// For e2e4: 12 | 28 << 6 = 1804. MOVE_NONE is a1a1 with kind NORMAL.
constexpr Move make_move(Square from, Square to, int kind = NORMAL, int promoIndex = 0) {
    return static_cast<Move>(from | (to << 6) | (kind << 12) | (promoIndex << 14));
}

constexpr int file_of(Square s) { return s & 7; }
constexpr int rank_of(Square s) { return s >> 3; }
constexpr Square make_square(int file, int rank) { return rank * 8 + file; }

// Where the taken piece stands: the destination, or for en passant the passed pawn
// (destination file, origin rank).
constexpr Square capture_square(Move m) {
    // For e5 taking d6 en passant: destination file d with origin rank 5 gives d5 (35).
    return move_kind(m) == EN_PASSANT ? make_square(file_of(move_to(m)), rank_of(move_from(m))) : move_to(m);
}

// The rook's hop of a castling move, chosen by the king's destination.
struct RookHop {
    Square from;
    Square to;
};

constexpr RookHop castling_rook(Square kingTo) {
    switch (kingTo) {
        case 6: return {7, 5};     // e1g1: h1f1
        case 2: return {0, 3};     // e1c1: a1d1
        case 62: return {63, 61};  // e8g8: h8f8
        // The fallback covers 58, black's queen-side destination.
        default: return {56, 59};  // e8c8: a8d8
    }
}

constexpr Bitboard square_bb(Square s) { return Bitboard{1} << s; }

inline int popcount(Bitboard b) { return __builtin_popcountll(b); }
// Lowest set square; b must not be empty.
inline Square lsb(Bitboard b) { return __builtin_ctzll(b); }
inline Square pop_lsb(Bitboard& b) {
    Square s = lsb(b);
    // b & (b - 1) clears the lowest set bit, so 0b1100 becomes 0b1000.
    b &= b - 1;
    return s;
}

std::string square_to_string(Square s);
Square string_to_square(const std::string& text);

}  // namespace quarvel
