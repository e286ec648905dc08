#pragma once

#include "board/board.h"
#include "board/scores.h"
#include "eval/evaluate.h"

namespace quarvel {

// A board this deep in its history can take one more move but not generate after it,
// so its nodes are leaves.
constexpr int GAME_PLY_LEAF = MAX_GAME_PLY - 2;

inline bool at_game_length_limit(const Board& board) { return board.ply >= GAME_PLY_LEAF; }

// A board whose history has no record left: not even the root can try a move.
constexpr int GAME_PLY_FULL = MAX_GAME_PLY - 1;

inline bool game_history_full(const Board& board) { return board.ply >= GAME_PLY_FULL; }

// Score of a node that may not search on: 0 in check, else the full-window static score.
inline int leaf_score(Board& board) {
    return board.checkers() ? 0 : evaluate(board, -SCORE_INFINITE, SCORE_INFINITE);
}

}  // namespace quarvel
