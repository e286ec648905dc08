#pragma once

#include <cstdint>

#include "board/types.h"

namespace quarvel {

// One slot of a board's pawn-structure cache; every [2] field is indexed by Color.
struct PawnEntry {
    std::uint64_t key;
    std::uint8_t valid;
    Bitboard passed[2];
    Bitboard pawnAttacks[2];
    Bitboard isolated[2];
    Bitboard doubled[2];
    Bitboard doubledLocked[2];
    Bitboard backward[2];
    Bitboard safeFromPawns[2];
    Bitboard outposts[2];
    Bitboard targetFiles[2];
    std::uint8_t chainLocked[2];
    std::uint8_t centerLocked;
    std::uint8_t minorityAttack[2];
    Bitboard connectedPassed[2];
    Bitboard outsidePassed[2];
    Bitboard candidates[2];
};

constexpr int PAWN_TABLE_SIZE = 4096;

}  // namespace quarvel
