#pragma once

#include <string>
#include <vector>

#include "board/board.h"

namespace quarvel::test {

// A whole "info depth" line or "bestmove" line, exactly as the engine writes them;
// a line cut short or mixed with another one matches neither.
bool is_search_line(const std::string& line);

// The board after "position startpos moves <moves>".
Board board_after(const std::vector<std::string>& moves, const std::string& fen = START_FEN);

// The move of a "bestmove" line when it is legal on `board`; empty otherwise.
std::string legal_bestmove(Board& board, const std::string& line);

}  // namespace quarvel::test
