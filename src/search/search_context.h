#pragma once

#include <cstdint>

#include "board/scores.h"
#include "board/types.h"

namespace quarvel {

constexpr int HISTORY_CAP = 800000;
constexpr int PV_ROWS = MAX_PLY - 1;      // plies 0..244 record a line
constexpr int PV_COLUMNS = MAX_PLY + 1;

// Killers, histories, counter-moves, lines and static evaluations of one root search.
struct SearchContext {
    Move killers[MAX_PLY][2];
    std::int32_t history[2][64][64];
    Move counterMoves[16][64];
    std::int32_t captureHistory[16][64][7];
    Move pv[PV_ROWS][PV_COLUMNS];
    std::int32_t pvLength[MAX_PLY];
    std::int32_t staticEval[MAX_PLY];
};

// Everything zero, every static evaluation EVAL_NONE.
void reset_context(SearchContext& context);

// Row ply of the lines becomes m, followed by the line of row ply + 1 when childHasLine.
void record_pv(SearchContext& context, int ply, Move m, bool childHasLine);

}  // namespace quarvel
