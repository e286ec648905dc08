#pragma once

#include <functional>
#include <string>

#include "board/board.h"
#include "board/search_result.h"

namespace quarvel {

// "bestmove <move>\n", or "bestmove 0000\n" for no move.
std::string bestmove_line(Move m);

// The first legal move in generation order; MOVE_NONE when there is none.
Move first_legal_move(Board& board);

// The answer line of one search run on `board`. When the search throws, the error
// is reported on standard error, the board is taken back to where the search began
// and the first legal move answers instead, so a search always gets its one answer.
std::string bestmove_answer(Board& board, const std::function<SearchResult(Board&)>& search);

}  // namespace quarvel
