#pragma once

#include <cstdint>

#include "board/board.h"

namespace quarvel {

// Leaf positions `depth` plies below the current position; the board is left as found.
std::uint64_t perft_count(Board& board, int depth);

// "go perft": divide listing of the current position on standard output.
void cmd_go_perft(Board& board, int depth);

}  // namespace quarvel
