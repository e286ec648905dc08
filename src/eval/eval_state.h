#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/pawn_entry.h"

namespace quarvel {

constexpr int MAX_PHASE = 24;
constexpr int MAX_RECORDED_PIECES = 16;
constexpr int PhaseWeight[7] = {0, 0, 1, 1, 2, 4, 0};

struct PieceRecord {
    Square square;
    Bitboard attacks;
};

// Working state of one evaluate() call; lives on the stack, nothing allocated.
// Arrays by piece type are indexed by PieceType (only KNIGHT..QUEEN are used where noted).
struct EvalState {
    std::int32_t mgScore[2];
    std::int32_t egScore[2];
    std::int32_t pieceValue[7];
    std::int32_t phase;
    const PawnEntry* pawn;
    Bitboard mobilityArea[2];
    Bitboard pieceAttacks[2][7];
    Bitboard allAttacks[2];
    PieceRecord pieceRecords[2][7][MAX_RECORDED_PIECES];
    std::int32_t recordCount[2][7];
};

}  // namespace quarvel
