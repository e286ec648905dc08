#pragma once

#include "board/types.h"

namespace quarvel {

constexpr Bitboard FILE_A_BB = 0x0101010101010101ULL;
constexpr Bitboard FILE_H_BB = FILE_A_BB << 7;
constexpr Bitboard QUEEN_SIDE_BB = 0x0F0F0F0F0F0F0F0FULL;  // files a to d
constexpr Bitboard KING_SIDE_BB = ~QUEEN_SIDE_BB;          // files e to h

constexpr Bitboard file_bb(int file) { return FILE_A_BB << file; }
constexpr Bitboard rank_bb(int rank) { return Bitboard{0xFF} << (8 * rank); }

constexpr Bitboard adjacent_files_bb(int file) {
    return (file > 0 ? file_bb(file - 1) : 0) | (file < 7 ? file_bb(file + 1) : 0);
}

// Ranks strictly ahead of `rank` as seen by colour c.
constexpr Bitboard forward_ranks_bb(Color c, int rank) {
    if (c == WHITE) return rank >= 7 ? 0 : ~Bitboard{0} << (8 * (rank + 1));
    return rank <= 0 ? 0 : (Bitboard{1} << (8 * rank)) - 1;
}

constexpr int relative_rank(Color c, int rank) { return c == WHITE ? rank : 7 - rank; }

// Highest set square; b must not be empty.
inline Square msb(Bitboard b) { return 63 - __builtin_clzll(b); }

// The colour's most advanced square of b (highest for White, lowest for Black); b not empty.
inline Square frontmost(Color c, Bitboard b) { return c == WHITE ? msb(b) : lsb(b); }

}  // namespace quarvel
