/*
 * Builds the random keys for position hashing from a fixed seed, so every run draws the same
 * values. It also recomputes a board's full key and pawn-only key from scratch for the current
 * ply.
 */
#include <random>

#include "board/attacks.h"
#include "board/board.h"

namespace quarvel {

std::uint64_t zPieceSquare[16][64];
std::uint64_t zSideToMove;
std::uint64_t zCastling[16];
std::uint64_t zEnPassantFile[8];
// init_zobrist fills the tables once; later calls return at once.
bool zobristInit = false;

namespace {
constexpr std::uint64_t ZOBRIST_SEED = 0x5175617276656cULL;
}

void init_zobrist() {
    if (zobristInit) return;
    std::mt19937_64 rng(ZOBRIST_SEED);
    // Keys stored in files or compared across runs depend on this exact draw order.
    for (auto& row : zPieceSquare) {
        for (auto& key : row) key = rng();
    }
    zSideToMove = rng();
    for (auto& key : zCastling) key = rng();
    for (auto& key : zEnPassantFile) key = rng();
    zobristInit = true;
}

void Board::recompute_zobrist() {
    std::uint64_t key = 0;
    std::uint64_t pawnKey = 0;
    for (Bitboard occ = occupied; occ;) {
        const Square s = pop_lsb(occ);
        // Pawns add the same table entry to both keys.
        key ^= zPieceSquare[mailbox[s]][s];
        if (type_of(mailbox[s]) == PAWN) pawnKey ^= zPieceSquare[mailbox[s]][s];
    }
    if (sideToMove == BLACK) key ^= zSideToMove;
    const PlyState& st = states[ply];
    key ^= zCastling[st.castling];
    // The en passant file counts only when en_passant_hashed accepts the square.
    if (en_passant_hashed(*this, st.epSquare, sideToMove))
        key ^= zEnPassantFile[st.epSquare & 7];
    keys[ply].key = key;
    keys[ply].pawnKey = pawnKey;
}

}  // namespace quarvel
