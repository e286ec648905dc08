#pragma once

#include <istream>

#include "board/board.h"

namespace quarvel {

// "position [startpos | fen <fields>] [moves <uci moves>]": sets up the board from the
// words that follow the command; problems are reported on standard error.
void cmd_position(Board& board, std::istream& words);

}  // namespace quarvel
