#pragma once

#include "board/types.h"

namespace quarvel {

void init_attacks();

Bitboard pawn_attacks(Color c, Square s);
Bitboard knight_attacks(Square s);
Bitboard king_attacks(Square s);
Bitboard rook_attacks(Square s, Bitboard occ);
Bitboard bishop_attacks(Square s, Bitboard occ);
Bitboard queen_attacks(Square s, Bitboard occ);
Bitboard squares_between(Square a, Square b);

}  // namespace quarvel
