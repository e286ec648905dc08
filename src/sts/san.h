#pragma once

#include <string>

#include "board/board.h"

namespace quarvel {

// Standard algebraic notation of a legal move ("Nbd2", "exd6", "e8=Q+", "O-O");
// "(aucun coup)" for MOVE_NONE. The board is restored before returning.
std::string move_to_san(Board& board, Move move);

// The legal move that a SAN text names, read leniently (marks, capture signs,
// castling with zeros, over-specified origins); MOVE_NONE when none matches.
Move san_to_move(Board& board, const std::string& text);

}  // namespace quarvel
