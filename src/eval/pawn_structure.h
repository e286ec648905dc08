#pragma once

#include "eval/pawn_entry.h"

namespace quarvel {

// Fresh analysis of a pawn structure; `key` and `valid` are left zero for the caller.
PawnEntry analyze_pawns(Bitboard whitePawns, Bitboard blackPawns);

}  // namespace quarvel
