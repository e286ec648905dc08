#pragma once

#include "board/board.h"
#include "board/search_result.h"

namespace quarvel {

// Win/draw/loss of the position for its side to move, as a score adjusted by
// its distance ply from the root. Refuses (false, score untouched) positions
// with castling rights, a non-zero halfmove clock or too many pieces.
bool syzygy_probe_search(const Board& board, int ply, int& score);

// The tables' move for the root position, its score, no nodes, depth 0 and a
// one-move pv; false (result untouched) when the tables give no move.
bool syzygy_root_probe(Board& board, SearchResult& result);

// The engine move of a packed root result of the probing library.
Move syzygy_result_move(unsigned result);

}  // namespace quarvel
