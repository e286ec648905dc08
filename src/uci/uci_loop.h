#pragma once

#include <string>

#include "board/board.h"

namespace quarvel {

// The UCI mode: prepares the parameters and the tablebases, then serves commands
// from standard input until "quit" or the end of the input.
void uci_loop();

// Serves one line of input on the loop's board; false when the line ends the loop.
bool serve_command_line(Board& board, const std::string& line);

}  // namespace quarvel
