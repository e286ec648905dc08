#pragma once

#include <cstdint>
#include <vector>

#include "board/types.h"

namespace quarvel {

// Filled once by init_attacks; read-only afterwards. The lookups below are the
// innermost operations of the engine, so they stay inline table reads.
namespace detail {

extern Bitboard pawnAtt[2][64];
extern Bitboard knightAtt[64];
extern Bitboard kingAtt[64];
extern Bitboard rookMask[64];
extern Bitboard bishopMask[64];
extern std::uint64_t rookMagic[64];
extern std::uint64_t bishopMagic[64];
extern int rookShift[64];
extern int bishopShift[64];
extern int rookOffset[64];
extern int bishopOffset[64];
extern std::vector<Bitboard> rookTableFlat;
extern std::vector<Bitboard> bishopTableFlat;
extern Bitboard betweenTable[64][64];
extern bool attacksInit;

struct MagicSearchResult {
    std::uint64_t magic;
    // Candidates that passed the pre-test and were tried on the block.
    std::uint64_t candidatesTried;
};

// Searches the magic number of one square from its fixed seed and fills `block`
// (2^maskbits entries, unused slots all ones). Deterministic: same result every call.
MagicSearchResult find_magic(Square s, bool rook, Bitboard* block);

}  // namespace detail

void init_attacks();

inline Bitboard pawn_attacks(Color c, Square s) { return detail::pawnAtt[c][s]; }
inline Bitboard knight_attacks(Square s) { return detail::knightAtt[s]; }
inline Bitboard king_attacks(Square s) { return detail::kingAtt[s]; }

inline Bitboard rook_attacks(Square s, Bitboard occ) {
    return detail::rookTableFlat.data()[detail::rookOffset[s] +
                                        (((occ & detail::rookMask[s]) * detail::rookMagic[s]) >>
                                         detail::rookShift[s])];
}

inline Bitboard bishop_attacks(Square s, Bitboard occ) {
    return detail::bishopTableFlat.data()[detail::bishopOffset[s] +
                                          (((occ & detail::bishopMask[s]) * detail::bishopMagic[s]) >>
                                           detail::bishopShift[s])];
}

inline Bitboard queen_attacks(Square s, Bitboard occ) { return rook_attacks(s, occ) | bishop_attacks(s, occ); }

inline Bitboard squares_between(Square a, Square b) { return detail::betweenTable[a][b]; }

}  // namespace quarvel
